import { QueryClient, type QueryClientConfig } from '@tanstack/react-query'

/**
 * Inside the desktop shell reads come from the local mirror and writes go to the
 * outbox, so nothing waits for the browser's idea of being online; the sync engine
 * handles reconnection. Browsers keep the library's defaults.
 */
export function queryClientConfig(desktop: boolean): QueryClientConfig {
  if (!desktop) return {}
  return {
    defaultOptions: {
      queries: { networkMode: 'always' },
      mutations: { networkMode: 'always' },
    },
  }
}

export function createQueryClient(desktop: boolean): QueryClient {
  return new QueryClient(queryClientConfig(desktop))
}
