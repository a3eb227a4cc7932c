import { useMemo } from 'react'
import { useMutation, useQueryClient } from '@tanstack/react-query'
import { backendClient } from '../../../core/backend/backend-client'
import { useDefinedQuery } from '../../../data/hooks/table-hooks'
import { isDesktop } from '../../../data/store/desktop'
import { localDelete } from '../../../data/store/local-store'
import { duplicateCandidates } from '../queries'
import { groupDuplicates } from './duplicate-groups'

export function useDuplicateStudentGroups() {
  const { data, isLoading } = useDefinedQuery(duplicateCandidates)
  return { data: useMemo(() => groupDuplicates(data ?? []), [data]), isLoading }
}

export interface MergeRoad {
  callMerge: (args: { keeper_id: string; loser_id: string }) => PromiseLike<{ error: { message: string } | null }>
  /** Inside the desktop shell: removes the record from the mirror only. */
  dropLocal?: (id: string) => Promise<void>
}

/**
 * One merge on the backend. The pull never removes rows, so inside the shell the duplicate the
 * backend deleted leaves the mirror here at once (no outbox entry: nothing is left to send).
 */
export async function mergeStudentPair({ keeperId, loserId }: { keeperId: string; loserId: string }, road: MergeRoad) {
  const { error } = await road.callMerge({ keeper_id: keeperId, loser_id: loserId })
  if (error) throw new Error(error.message)
  await road.dropLocal?.(loserId)
}

function currentRoad(): MergeRoad {
  return {
    callMerge: (args) => backendClient.rpc('merge_duplicate_students', args),
    dropLocal: isDesktop() ? (id) => localDelete('students', id) : undefined,
  }
}

export function useMergeStudents() {
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: (pair: { keeperId: string; loserId: string }) => mergeStudentPair(pair, currentRoad()),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: ['students'] }),
  })
}
