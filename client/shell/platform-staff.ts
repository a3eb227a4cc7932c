import { useQuery } from '@tanstack/react-query'
import { backendClient } from '../core/backend/backend-client'

/** Platform staff hold the super_admin role; any failure reads as "not staff". */
export async function fetchIsPlatformStaff(): Promise<boolean> {
  try {
    const { data } = await backendClient.auth.getUser()
    const userId = data.user?.id
    if (!userId) return false
    const { data: result, error } = await backendClient.rpc('has_role', { _user_id: userId, _role: 'super_admin' })
    return !error && !!result
  } catch {
    return false
  }
}

export function useIsPlatformStaff(): boolean {
  const { data } = useQuery({ queryKey: ['is-platform-staff'], queryFn: fetchIsPlatformStaff })
  return data === true
}
