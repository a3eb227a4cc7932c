import { useQuery } from '@tanstack/react-query'
import { backendClient } from '../../core/backend/backend-client'
import { i18n } from '../../i18n/i18n'
import { sessionUserId } from '../store/session-user'
import { isDesktop } from '../store/desktop'
import { bindLocalAccount, localGet, localUpsert } from '../store/local-store'

export interface CurrentProfile {
  id: string
  full_name: string | null
  email: string | null
  role: string | null
  school_id: string | null
  schools: { id: string; name: string } | null
}

export type Role = 'admin' | 'teacher' | 'parent' | 'student'

export interface RoleState {
  role: Role | null
  isLoading: boolean
}

const ROLES: readonly string[] = ['admin', 'teacher', 'parent', 'student']
const PROFILE_SELECT = 'id, full_name, email, role, school_id, schools(id, name)'

async function selectProfile(userId: string) {
  return backendClient.from('profiles').select(PROFILE_SELECT).eq('id', userId).maybeSingle()
}

/** Desktop: the mirror answers once the account's profile is there; the first sign-in fetches it once. */
async function desktopProfile(userId: string): Promise<CurrentProfile | null> {
  bindLocalAccount(userId)
  const mirrored = await localGet('profiles', userId)
  if (mirrored) {
    const schoolId = (mirrored.school_id as string | null | undefined) ?? null
    const school = schoolId ? await localGet('schools', schoolId) : null
    return {
      id: String(mirrored.id),
      full_name: (mirrored.full_name as string | null | undefined) ?? null,
      email: (mirrored.email as string | null | undefined) ?? null,
      role: (mirrored.role as string | null | undefined) ?? null,
      school_id: schoolId,
      schools: school ? { id: String(school.id), name: String(school.name) } : null,
    }
  }
  const { data, error } = await selectProfile(userId)
  if (error || !data) return null
  // Mirror only, never the outbox: the next pull replaces it with the backend's full row.
  await localUpsert('profiles', data)
  return data
}

export async function fetchProfile(): Promise<CurrentProfile | null> {
  const userId = await sessionUserId()
  if (!userId) return null
  if (isDesktop()) return desktopProfile(userId)
  const { data, error } = await selectProfile(userId)
  if (error) throw new Error(error.message)
  return data ?? null
}

export function useProfile() {
  return useQuery({ queryKey: ['profile'], queryFn: fetchProfile })
}

/** The failure of a write by a profile without a school, raised before anything is sent. */
export function noSchoolError(): Error {
  return new Error(i18n.t('common.errors.noSchool'))
}

export function roleOf(profile: Pick<CurrentProfile, 'role'> | null | undefined): Role | null {
  const role = profile?.role
  return role && ROLES.includes(role) ? (role as Role) : null
}

export function useRole(): RoleState {
  const { data, isLoading } = useProfile()
  return { role: roleOf(data), isLoading }
}
