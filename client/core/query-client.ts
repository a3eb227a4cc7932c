import { QueryClient } from '@tanstack/react-query'
import { isUnreachableError } from './error-text'
import type { InvalidateOptions, InvalidateQueryFilters, QueryClientConfig, QueryKey } from '@tanstack/react-query'

const READ_RETRIES = 3

/**
 * How long the desktop keeps a read no screen shows. Reads come from the local mirror in
 * milliseconds, while whole tables of a large school kept for the library's five minutes after
 * each page closed held the web process at gigabytes.
 */
export const DESKTOP_UNUSED_READ_MS = 10_000

export function retryUnlessUnreachable(failureCount: number, error: unknown): boolean {
  return failureCount < READ_RETRIES && !isUnreachableError(error)
}

/**
 * Inside the desktop shell reads come from the local mirror and writes go to the
 * outbox, so nothing waits for the browser's idea of being online; the sync engine
 * handles reconnection. Browsers keep the library's defaults.
 */
export function queryClientConfig(desktop: boolean): QueryClientConfig {
  if (!desktop) return {}
  return {
    defaultOptions: {
      // A read the server gave no reply to is not tried again for seconds: the page says at once
      // that it needs a connection, and offers to try again.
      queries: { networkMode: 'always', retry: retryUnlessUnreachable, gcTime: DESKTOP_UNUSED_READ_MS },
      mutations: { networkMode: 'always' },
    },
  }
}

/**
 * An invalidation always reads again. The library joins an invalidation's refetch to a first fetch
 * still running (one with no data yet) instead of restarting it, so a read begun before a write
 * could settle after it with the rows of before and stay until the next change: a payment saved
 * while its list was still loading never appeared. Cancelling first makes the refetch a new read.
 */
class ReadAfterChangeClient extends QueryClient {
  override async invalidateQueries<TTaggedQueryKey extends QueryKey = QueryKey>(
    filters?: InvalidateQueryFilters<TTaggedQueryKey>,
    options?: InvalidateOptions,
  ): Promise<void> {
    await this.cancelQueries(filters)
    return super.invalidateQueries(filters, options)
  }
}

export function createQueryClient(desktop: boolean): QueryClient {
  return new ReadAfterChangeClient(queryClientConfig(desktop))
}
