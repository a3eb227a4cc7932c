import { useEffect } from 'react'
import { useQuery, useQueryClient } from '@tanstack/react-query'
import { isDesktop } from '../store/desktop'
import { getLocalDb } from '../store/local-store'
import { onEnqueued } from './outbox'

// The count is read again at once when this window queues a change, and after every sync run that
// sent or settled one (the run reads every screen again); the slow poll only catches what neither
// saw. A poll every few seconds kept an idle window waking the shell for a count that had not moved.
const PENDING_REFRESH_MS = 30_000
const PENDING_KEY = ['outbox-count']

/** How many changes made on this device wait in the outbox to be sent (0 outside the shell). */
export function usePendingCount(): number {
  const queryClient = useQueryClient()
  const desktop = isDesktop()
  useEffect(() => {
    if (!desktop) return
    return onEnqueued(() => void queryClient.invalidateQueries({ queryKey: PENDING_KEY }))
  }, [desktop, queryClient])
  const { data } = useQuery({
    queryKey: PENDING_KEY,
    enabled: desktop,
    refetchInterval: PENDING_REFRESH_MS,
    queryFn: async () => {
      const [row] = await (await getLocalDb()).select<{ count: number }>('SELECT COUNT(*) AS count FROM outbox')
      return Number(row?.count ?? 0)
    },
  })
  return data ?? 0
}
