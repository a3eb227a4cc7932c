import { useQuery } from '@tanstack/react-query'
import { backendClient } from '../../../core/backend/backend-client'
import { isDesktop } from '../../../data/store/desktop'
import { embedLocal } from '../../../data/store/embed-local'
import { localQuery } from '../../../data/store/local-store'
import { useProfile } from '../../../data/hooks/profile'

export interface ChildLink {
  id: string
  student_id: string
  relationship: string | null
  students: { id: string; first_name: string; last_name: string; grade_level: string | null } | null
}

export interface MyTeacher {
  id: string
  full_name: string
  email: string | null
  phone: string | null
  subject: string | null
}

export interface MyClass {
  id: string
  name: string
  subject: string | null
  room: string | null
  day_of_week: number | null
  start_time: string | null
  end_time: string | null
}

type Reply = { data: unknown; error: { message: string } | null }

async function unwrap<T>(request: PromiseLike<Reply>, empty: T): Promise<T> {
  const { data, error } = await request
  if (error) throw new Error(error.message)
  return (data ?? empty) as T
}

/** The signed-in parent's children; the mirror answers inside the desktop shell, offline included. */
export function useMyChildren() {
  const { data: profile } = useProfile()
  const profileId = profile?.id
  return useQuery({
    queryKey: ['my-children', profileId],
    enabled: Boolean(profileId),
    queryFn: async (): Promise<ChildLink[]> => {
      if (isDesktop()) {
        const links = await localQuery('guardian_links', { eq: { parent_profile_id: profileId } })
        const withChildren = await embedLocal(links, [
          {
            key: 'students',
            table: 'students',
            cardinality: 'one',
            localKey: 'student_id',
            select: ['id', 'first_name', 'last_name', 'grade_level'],
          },
        ])
        return withChildren as unknown as ChildLink[]
      }
      return unwrap<ChildLink[]>(
        backendClient
          .from('guardian_links')
          .select('id, student_id, relationship, students(id, first_name, last_name, grade_level)')
          .eq('parent_profile_id', profileId ?? ''),
        [],
      )
    },
  })
}

/** The teacher record linked to the signed-in login, or null; the mirror answers inside the desktop shell. */
export function useMyTeacher() {
  const { data: profile } = useProfile()
  const profileId = profile?.id
  return useQuery({
    queryKey: ['my-teacher', profileId],
    enabled: Boolean(profileId),
    queryFn: async () =>
      isDesktop()
        ? (((await localQuery('teachers', { eq: { profile_id: profileId } }))[0] as unknown as MyTeacher | undefined) ??
          null)
        : unwrap<MyTeacher | null>(
            backendClient
              .from('teachers')
              .select('id, full_name, email, phone, subject')
              .eq('profile_id', profileId ?? '')
              .maybeSingle(),
            null,
          ),
  })
}

/** The classes the backend lets the signed-in teacher read; waits for the teacher record. */
export function useMyClasses() {
  const { data: teacher } = useMyTeacher()
  const teacherId = teacher?.id
  return useQuery({
    queryKey: ['my-classes', teacherId],
    enabled: Boolean(teacherId),
    queryFn: () =>
      unwrap<MyClass[]>(
        backendClient
          .from('classes')
          .select('id, name, subject, room, day_of_week, start_time, end_time')
          .order('name', { ascending: true }),
        [],
      ),
  })
}
