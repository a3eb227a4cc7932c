import { useMemo } from 'react'
import { useMutation, useQueryClient } from '@tanstack/react-query'
import { backendClient } from '../../../core/backend/backend-client'
import { useStudents } from '../../../data/core-queries'
import { isDesktop } from '../../../data/desktop'
import { localDelete } from '../../../data/local-store'
import type { Student } from '../students/student-model'
import { groupDuplicates } from './duplicate-groups'

export function useDuplicateStudentGroups() {
  const { data, isLoading } = useStudents()
  return { data: useMemo(() => groupDuplicates((data ?? []) as Student[]), [data]), isLoading }
}

export function useMergeStudents() {
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: async ({ keeperId, loserId }: { keeperId: string; loserId: string }) => {
      const { error } = await backendClient.rpc('merge_duplicate_students', { keeper_id: keeperId, loser_id: loserId })
      if (error) throw new Error(error.message)
      // The backend deleted the duplicate; the pull never removes rows, so the mirror drops it
      // here (no outbox entry: there is nothing left to send).
      if (isDesktop()) await localDelete('students', loserId)
    },
    onSuccess: () => queryClient.invalidateQueries({ queryKey: ['students'] }),
  })
}
