import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query'
import { backendClient, untypedBackend } from '../../../core/backend/backend-client'
import { noSchoolError, useProfile } from '../../../data/hooks/profile'
import { generateInviteCode, inviteExpiry } from './invite-code'
import type { InviteEntry, InviteKind } from './invite-code'

// Invites are not mirrored: these reads and writes go to the backend on both roads.

async function rows<T>(request: PromiseLike<{ data: unknown; error: { message: string } | null }>): Promise<T[]> {
  const { data, error } = await request
  if (error) throw new Error(error.message)
  return (data ?? []) as T[]
}

export function useStudentInvites(studentId: string, kind: InviteKind = 'parent') {
  return useQuery({
    queryKey: ['student-invites', studentId, kind],
    enabled: Boolean(studentId),
    queryFn: () =>
      rows<InviteEntry>(
        backendClient
          .from('student_invites')
          .select('id, invite_code, relationship, expires_at, used_at, created_at')
          .eq('student_id', studentId)
          .eq('kind', kind)
          .order('created_at', { ascending: false }),
      ),
  })
}

export function useTeacherInvites(teacherId: string) {
  return useQuery({
    queryKey: ['teacher-invites', teacherId],
    enabled: Boolean(teacherId),
    queryFn: () =>
      rows<InviteEntry>(
        backendClient
          .from('teacher_invites')
          .select('id, invite_code, expires_at, used_at, created_at')
          .eq('teacher_id', teacherId)
          .order('created_at', { ascending: false }),
      ),
  })
}

async function insertInvite(
  table: 'student_invites' | 'teacher_invites',
  values: Record<string, unknown>,
): Promise<string> {
  const code = generateInviteCode()
  // The backend checks the issuer is an administrator of the record's school and sets the expiry itself.
  const { error } = await untypedBackend
    .from(table)
    .insert({ ...values, invite_code: code, expires_at: inviteExpiry() })
  if (error) throw new Error(error.message)
  return code
}

export function useCreateStudentInvite(studentId: string, kind: InviteKind = 'parent') {
  const { data: profile } = useProfile()
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: (relationship: string | null) => {
      if (!profile?.school_id) throw noSchoolError()
      return insertInvite('student_invites', {
        school_id: profile.school_id,
        student_id: studentId,
        kind,
        relationship,
        created_by: profile.id,
      })
    },
    onSuccess: () => queryClient.invalidateQueries({ queryKey: ['student-invites', studentId, kind] }),
  })
}

export function useCreateTeacherInvite(teacherId: string) {
  const { data: profile } = useProfile()
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: () => {
      if (!profile?.school_id) throw noSchoolError()
      return insertInvite('teacher_invites', {
        school_id: profile.school_id,
        teacher_id: teacherId,
        created_by: profile.id,
      })
    },
    onSuccess: () => queryClient.invalidateQueries({ queryKey: ['teacher-invites', teacherId] }),
  })
}
