// The student record linked to the signed-in login. Inside the desktop shell the mirror
// answers by `profile_id`, so the home works offline; a failed read stays an error and is
// never mistaken for "no record linked".
import { useQuery } from '@tanstack/react-query'
import { backendClient } from '../../core/backend/backend-client'
import { isDesktop } from '../../data/store/desktop'
import { localQuery } from '../../data/store/local-store'
import { useProfile } from '../../data/hooks/profile'
import type { Row } from '../../data/schema/database'

export type MyStudent = Pick<Row<'students'>, 'id' | 'first_name' | 'last_name' | 'grade_level'>

export function useMyStudent() {
  const { data: profile } = useProfile()
  const profileId = profile?.id
  return useQuery({
    queryKey: ['my-student', profileId],
    enabled: Boolean(profileId),
    queryFn: async (): Promise<MyStudent | null> => {
      if (isDesktop()) {
        const rows = await localQuery<Row<'students'>>('students', { eq: { profile_id: profileId } })
        return rows[0] ?? null
      }
      const { data, error } = await backendClient
        .from('students')
        .select('id, first_name, last_name, grade_level')
        .eq('profile_id', profileId ?? '')
        .maybeSingle()
      if (error) throw new Error(error.message)
      return data ?? null
    },
  })
}
