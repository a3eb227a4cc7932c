import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query'
import type { QueryKey } from '@tanstack/react-query'
import { backendClient } from '../../core/backend/backend-client'
import { isDesktop } from '../store/desktop'
import { localGet, localQuery } from '../store/local-store'
import type { MirroredTable } from '../store/mirror-schema'
import { readOrderedPages } from './paged-read'
import type { Row } from '../schema/database'
import { useProfile } from './profile'
import {
  classSubjectTeachers,
  classesWithTeacher,
  rosterEntries,
  rosterNames,
  studentClassEntries,
  studentNames,
} from '../queries/core'
import { defineQuery } from '../queries/define-query'
import { readDefined, useDefinedQuery, useTableQuery } from './table-hooks'
import { deleteLocal, deleteRemote, saveLocal, saveRemote } from './record-roads'
import type { SaveInput } from './record-roads'

export { DAY_NAMES, formatTime } from '../values/format'

async function remoteRows<T>(
  request: PromiseLike<{ data: T[] | null; error: { message: string } | null }>,
): Promise<T[]> {
  const { data, error } = await request
  if (error) throw new Error(error.message)
  return data ?? []
}

async function remoteOne<T>(
  request: PromiseLike<{ data: T | null; error: { message: string } | null }>,
): Promise<T | null> {
  const { data, error } = await request
  if (error) throw new Error(error.message)
  return data ?? null
}

/** The term whose `is_current` is true, or null (the same boolean filter answers on the mirror and the backend). */
export function useCurrentTerm(): Row<'terms'> | null {
  const { data } = useTableQuery('terms', { eq: { is_current: true } })
  return data?.[0] ?? null
}

export function useStudents() {
  return useQuery({
    queryKey: ['students'],
    queryFn: () =>
      isDesktop()
        ? localQuery<Row<'students'>>('students', { order: { column: 'last_name' } })
        : // Every page: the home's figures count the whole school.
          readOrderedPages<Row<'students'>>([{ column: 'last_name' }], (after, size, counted) => {
            let request = backendClient.from('students').select('*', counted ? { count: 'exact' } : undefined)
            if (after !== null) request = request.or(after)
            return request.order('last_name', { ascending: true }).order('id', { ascending: true }).limit(size)
          }),
  })
}

/** A student as a picker lists them. */
export type StudentName = Pick<Row<'students'>, 'id' | 'first_name' | 'last_name'>

/**
 * Every student's id and names by last name, for a picker: read only once the picker is shown (the
 * school's whole list is no part of a page), a page at a time by last name.
 */
export function useStudentNames(enabled: boolean) {
  return useQuery({
    queryKey: ['students', 'names'],
    enabled,
    // The mirror gives whole records: only the names are kept while the picker holds them.
    queryFn: async (): Promise<StudentName[]> =>
      (await readDefined(studentNames)).map(({ id, first_name, last_name }) => ({ id, first_name, last_name })),
  })
}

export function useStudent(id: string) {
  return useQuery({
    queryKey: ['students', id],
    queryFn: () =>
      isDesktop()
        ? localGet<Row<'students'>>('students', id)
        : remoteOne(backendClient.from('students').select('*').eq('id', id).maybeSingle()),
  })
}

export function useTeachers() {
  return useQuery({
    queryKey: ['teachers'],
    queryFn: () =>
      isDesktop()
        ? localQuery<Row<'teachers'>>('teachers', { order: { column: 'full_name' } })
        : remoteRows(backendClient.from('teachers').select('*').order('full_name', { ascending: true })),
  })
}

export function useTeacher(id: string) {
  return useQuery({
    queryKey: ['teachers', id],
    queryFn: () =>
      isDesktop()
        ? localGet<Row<'teachers'>>('teachers', id)
        : remoteOne(backendClient.from('teachers').select('*').eq('id', id).maybeSingle()),
  })
}

export function useClasses() {
  return useQuery({ queryKey: ['classes'], queryFn: () => readDefined(classesWithTeacher) })
}

export function useClass(id: string) {
  return useQuery({
    queryKey: ['classes', id],
    queryFn: async () => (await readDefined(classesWithTeacher, { eq: { id } }))[0] ?? null,
  })
}

export function useRoster(classId: string) {
  return useQuery({
    queryKey: ['roster', classId],
    enabled: Boolean(classId),
    queryFn: () => readDefined(rosterEntries, { eq: { class_id: classId } }),
  })
}

/** A class's roster with the students' names only, under the roster's key so an enrolment refreshes it. */
export function useRosterNames(classId: string) {
  return useQuery({
    queryKey: ['roster', classId, 'names'],
    enabled: Boolean(classId),
    queryFn: () => readDefined(rosterNames, { eq: { class_id: classId } }),
  })
}

export function useStudentClasses(studentId: string) {
  return useQuery({
    queryKey: ['student-classes', studentId],
    enabled: Boolean(studentId),
    queryFn: () => readDefined(studentClassEntries, { eq: { student_id: studentId } }),
  })
}

export function useTeacherClasses(teacherId: string) {
  return useQuery({
    queryKey: ['teacher-classes', teacherId],
    enabled: Boolean(teacherId),
    queryFn: () => readDefined(defineQuery('classes'), { eq: { teacher_id: teacherId }, order: { column: 'name' } }),
  })
}

// Under the defined read's own key, so the pages that read the same links share one read.
function useClassSubjectTeachers() {
  return useDefinedQuery(classSubjectTeachers)
}

export function myTeacherId(
  teachers: readonly Pick<Row<'teachers'>, 'id' | 'profile_id'>[] | undefined,
  profileId: string | undefined,
): string | null {
  if (!profileId) return null
  return teachers?.find((teacher) => teacher.profile_id === profileId)?.id ?? null
}

export function useMyTeacherId(): string | null {
  const { data: profile } = useProfile()
  const { data: teachers } = useTeachers()
  return myTeacherId(teachers, profile?.id)
}

/** Homeroom classes plus the classes where the teacher teaches a subject. */
export function myClassIds(
  teacherId: string | null,
  classes: readonly Pick<Row<'classes'>, 'id' | 'teacher_id'>[] | undefined,
  classSubjects: readonly Pick<Row<'class_subjects'>, 'class_id' | 'teacher_id'>[] | undefined,
): Set<string> {
  const ids = new Set<string>()
  if (!teacherId) return ids
  for (const klass of classes ?? []) if (klass.teacher_id === teacherId) ids.add(klass.id)
  for (const link of classSubjects ?? []) if (link.teacher_id === teacherId) ids.add(link.class_id)
  return ids
}

export function useMyClassIds(): Set<string> {
  const teacherId = useMyTeacherId()
  const { data: classes } = useClasses()
  const { data: classSubjects } = useClassSubjectTeachers()
  return myClassIds(teacherId, classes, classSubjects)
}

function useInvalidate(keys: QueryKey[]) {
  const queryClient = useQueryClient()
  return () => Promise.all(keys.map((queryKey) => queryClient.invalidateQueries({ queryKey }))).then(() => undefined)
}

export function useSaveRecord(kind: MirroredTable, keys: QueryKey[]) {
  const invalidate = useInvalidate(keys)
  return useMutation({
    mutationFn: (input: SaveInput) => (isDesktop() ? saveLocal(kind, input) : saveRemote(kind, input)),
    onSuccess: invalidate,
  })
}

export function useDeleteRecord(kind: MirroredTable, keys: QueryKey[]) {
  const invalidate = useInvalidate(keys)
  return useMutation({
    mutationFn: (id: string) => (isDesktop() ? deleteLocal(kind, id) : deleteRemote(kind, id)),
    onSuccess: invalidate,
  })
}

export interface EnrollmentInput {
  school_id: string
  student_id: string
  class_id: string
  /** The id the enrolment takes; sent again, it is the same enrolment. */
  newId?: string
}

const ENROLMENT_KEYS: QueryKey[] = [['roster'], ['student-classes'], ['enrollments']]

export function useEnrollment() {
  const invalidate = useInvalidate(ENROLMENT_KEYS)
  const enroll = useMutation({
    mutationFn: async ({ newId, ...values }: EnrollmentInput) => {
      const input = { newId, values: { ...values } }
      return isDesktop() ? saveLocal('enrollments', input) : saveRemote('enrollments', input)
    },
    onSuccess: invalidate,
  })
  const unenroll = useMutation({
    mutationFn: (id: string) => (isDesktop() ? deleteLocal('enrollments', id) : deleteRemote('enrollments', id)),
    onSuccess: invalidate,
  })
  return { enroll, unenroll }
}
