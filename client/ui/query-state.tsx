// What a screen shows for data it reads: a placeholder until the data has arrived, the failure
// with a retry when a read failed, and the content only once every read it needs succeeded.
// A failed or unfinished read never shows as a zero, an empty list or a dash.
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { isUnreachableError } from '../core/error-text'
import { Button } from './button'
import { ReadProblem } from './needs-connection'
import { Skeleton } from './skeletons'

/** The parts of a TanStack Query result the state is made of. */
export interface ReadLike {
  status: 'pending' | 'error' | 'success'
  fetchStatus: 'fetching' | 'paused' | 'idle'
  error: unknown
  refetch: () => unknown
}

export interface ReadStatus {
  state: 'loading' | 'failed' | 'ready'
  error: unknown
  retry: () => void
}

/**
 * The state of reads taken together: failed when any failed, loading while any has not yet
 * arrived (a read waiting for the network included), ready otherwise. A read that is switched
 * off (waiting for another to give it its filter) is not waited for.
 */
export function readStatus(...reads: readonly ReadLike[]): ReadStatus {
  const failed = reads.filter((read) => read.status === 'error')
  const retry = () => {
    for (const read of failed) void read.refetch()
  }
  if (failed.length > 0) return { state: 'failed', error: failed[0]?.error, retry }
  const loading = reads.some((read) => read.status === 'pending' && read.fetchStatus !== 'idle')
  return { state: loading ? 'loading' : 'ready', error: null, retry }
}

/** Several states taken together, as `readStatus` takes reads. */
export function combineStatus(...states: readonly ReadStatus[]): ReadStatus {
  const failed = states.filter((state) => state.state === 'failed')
  const retry = () => {
    for (const state of failed) state.retry()
  }
  if (failed.length > 0) return { state: 'failed', error: failed[0]?.error, retry }
  return { state: states.some((state) => state.state === 'loading') ? 'loading' : 'ready', error: null, retry }
}

/**
 * A failed read with a button to read again: a full notice (a connection that is needed, or
 * what failed in the system's words) or, `compact`, one line inside a figure.
 */
export function ReadFailed({ read, compact = false }: { read: ReadStatus; compact?: boolean }) {
  const { t } = useTranslation()
  if (!compact) return <ReadProblem error={read.error} onRetry={read.retry} />
  return (
    <div role="alert" data-read-failed="" className="flex flex-wrap items-center gap-2 text-sm font-normal">
      <span className="text-destructive">
        {isUnreachableError(read.error) ? t('common.errors.unreachable') : t('common.errors.loadFailed')}
      </span>
      <Button
        type="button"
        size="sm"
        variant="outline"
        onClick={(event) => {
          // Figures sit inside links to their page: a retry reads again and goes nowhere.
          event.preventDefault()
          event.stopPropagation()
          read.retry()
        }}
      >
        {t('common.tryAgain')}
      </Button>
    </div>
  )
}

/** One figure: a placeholder while loading, the failure with a retry, else the value. */
export function FigureValue({ read, children }: { read?: ReadStatus; children: ReactNode }) {
  if (read?.state === 'loading') return <Skeleton aria-busy="true" data-loading="" className="h-7 w-20" />
  if (read?.state === 'failed') return <ReadFailed read={read} compact />
  return <>{children}</>
}

/**
 * A value inside a list row: a small placeholder while loading, nothing when its read failed (the
 * list shows one failure notice above the rows instead of a retry on every row), else the value.
 */
export function RowValue({ read, children }: { read?: ReadStatus; children: ReactNode }) {
  if (read?.state === 'loading') return <Skeleton aria-busy="true" data-loading="" className="inline-block h-4 w-12" />
  if (read?.state === 'failed') return null
  return <>{children}</>
}

/** A list or panel: `loading` (a skeleton) while loading, the failure with a retry, else the content. */
export function QueryState({
  read,
  loading,
  children,
}: {
  read: ReadStatus
  loading?: ReactNode
  children: ReactNode
}) {
  if (read.state === 'loading') return <>{loading ?? <Skeleton aria-busy="true" className="h-24 w-full" />}</>
  if (read.state === 'failed') return <ReadProblem error={read.error} onRetry={read.retry} />
  return <>{children}</>
}
