import { useMemo, useRef } from 'react'
import type { ReadStatus } from './query-state'

/**
 * The read's status as one object for as long as its state and error stay the same, so what is memoised
 * on it (a table's columns) is not rebuilt on every render. The retry always reaches the latest reads.
 */
export function useSteadyRead(read: ReadStatus): ReadStatus {
  const latest = useRef(read)
  latest.current = read
  const { state, error } = read
  return useMemo(() => ({ state, error, retry: () => latest.current.retry() }), [state, error])
}
