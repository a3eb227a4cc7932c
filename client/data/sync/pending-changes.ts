import { useQuery } from '@tanstack/react-query'
import { isDesktop } from '../store/desktop'
import { getLocalDb } from '../store/local-store'

// Writes come from every screen and invalidate their own reads only; a short poll of one count
// keeps the number beside the Sync button true without each of them knowing about it.
const PENDING_REFRESH_MS = 3_000

/** How many changes made on this device wait in the outbox to be sent (0 outside the shell). */
export function usePendingCount(): number {
  const { data } = useQuery({
    queryKey: ['outbox-count'],
    enabled: isDesktop(),
    refetchInterval: PENDING_REFRESH_MS,
    queryFn: async () => {
      const [row] = await (await getLocalDb()).select<{ count: number }>('SELECT COUNT(*) AS count FROM outbox')
      return Number(row?.count ?? 0)
    },
  })
  return data ?? 0
}
