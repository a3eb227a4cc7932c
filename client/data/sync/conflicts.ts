import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query'
import { isDesktop } from '../store/desktop'
import { getLocalDb } from '../store/local-store'

export const CONFLICT_REFRESH_MS = 30_000

/** A conflict-log row as the SQL service returns it. */
export interface ConflictRow {
  id: string
  table_name: string
  row_id: string
  local_payload: string
  server_payload: string
  detected_at: string
  resolved_at: string | null
}

export function useConflicts() {
  return useQuery({
    queryKey: ['conflict_log'],
    enabled: isDesktop(),
    refetchInterval: CONFLICT_REFRESH_MS,
    queryFn: async () =>
      (await getLocalDb()).select<ConflictRow>(
        'SELECT * FROM conflict_log WHERE resolved_at IS NULL ORDER BY detected_at DESC',
      ),
  })
}

export function useConflictCount(): number {
  return useConflicts().data?.length ?? 0
}

export function useResolveConflict() {
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: async (id: string) => {
      const db = await getLocalDb()
      await db.execute('UPDATE conflict_log SET resolved_at = ? WHERE id = ?', [new Date().toISOString(), id])
    },
    onSuccess: () => queryClient.invalidateQueries({ queryKey: ['conflict_log'] }),
  })
}
