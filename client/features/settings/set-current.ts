import { useMutation, useQueryClient } from '@tanstack/react-query'
import { backendClient } from '../../core/backend/backend-client'
import { isDesktop } from '../../data/store/desktop'
import { localGet, localUpsert } from '../../data/store/local-store'

export type PeriodKind = 'academic_years' | 'terms'

interface CurrentFlag {
  id: string
  is_current: boolean
  updated_at: string
}

/**
 * Makes one year or term the school's current one. The backend clears the others in the same
 * transaction; inside the desktop shell the mirror takes the new flags at once.
 */
export function useSetCurrentPeriod(kind: PeriodKind) {
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: async (id: string) => {
      const { data, error } = await backendClient.rpc('set_current_period', { _kind: kind, _id: id })
      if (error) throw new Error(error.message)
      if (!isDesktop()) return
      for (const flag of (data ?? []) as CurrentFlag[]) {
        const copy = await localGet(kind, flag.id)
        if (copy) await localUpsert(kind, { ...copy, is_current: flag.is_current, updated_at: flag.updated_at })
      }
    },
    onSuccess: () => queryClient.invalidateQueries({ queryKey: [kind] }),
  })
}
