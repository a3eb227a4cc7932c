import { useMemo } from 'react'
import { useMutation, useQueryClient } from '@tanstack/react-query'
import { myClassIds } from '../../data/hooks/core-queries'
import type { Row } from '../../data/schema/database'
import { isDesktop } from '../../data/store/desktop'
import { useMyTeacher } from '../people'
import { deleteLocal, deleteRemote } from '../../data/hooks/record-roads'
import { useAggregate, useDefinedQuery } from '../../data/hooks/table-hooks'
import {
  classAttendanceCounts,
  classEnrolmentCounts,
  classSubjectNames,
  classSubjectTeachers,
  subjectPlacements,
} from './queries'
import { buildClassInsights } from './class-insights'
import { removeClassDependents, removeSubjectDependents } from './mirror-cascade'
import { buildSubjectCoverage } from './subject-coverage'
import { readStatus } from '../../ui/query-state'

export function useSubjectCoverage() {
  const classSubjects = useDefinedQuery(subjectPlacements)
  const enrollments = useAggregate(classEnrolmentCounts)
  const coverage = useMemo(
    () => buildSubjectCoverage(classSubjects.data ?? [], enrollments.data ?? []),
    [classSubjects.data, enrollments.data],
  )
  return { coverage, read: readStatus(classSubjects, enrollments) }
}

/** Per-class figures, counted by the backend or the mirror rather than from downloaded rows. */
export function useClassInsights() {
  const enrollments = useAggregate(classEnrolmentCounts)
  const attendance = useAggregate(classAttendanceCounts)
  const classSubjects = useDefinedQuery(classSubjectNames)
  const insights = useMemo(
    () => buildClassInsights(enrollments.data ?? [], attendance.data ?? [], classSubjects.data ?? []),
    [enrollments.data, attendance.data, classSubjects.data],
  )
  return { insights, read: readStatus(enrollments, attendance, classSubjects) }
}

/** One class's figures: the same grouped counts as the list's, asked for that class alone. */
export function useClassInsight(classId: string) {
  const eq = { class_id: classId }
  const enrollments = useAggregate(classEnrolmentCounts, { eq })
  const attendance = useAggregate(classAttendanceCounts, { eq })
  const classSubjects = useDefinedQuery(classSubjectNames, { eq })
  const insight = useMemo(
    () =>
      buildClassInsights(enrollments.data ?? [], attendance.data ?? [], classSubjects.data ?? []).get(classId) ?? null,
    [enrollments.data, attendance.data, classSubjects.data, classId],
  )
  return { insight, read: readStatus(enrollments, attendance, classSubjects) }
}

/** Whether the signed-in teacher teaches the class: its homeroom teacher or a teacher of one of its subjects. */
export function useTeachesClass(klass: Pick<Row<'classes'>, 'id' | 'teacher_id'> | null, enabled: boolean): boolean {
  const { data: teacher } = useMyTeacher()
  const classId = klass?.id ?? ''
  const { data: links } = useDefinedQuery(classSubjectTeachers, {
    eq: { class_id: classId },
    enabled: enabled && Boolean(classId),
  })
  return klass !== null && myClassIds(teacher?.id ?? null, [klass], links).has(klass.id)
}

const CLASS_DEPENDENT_KEYS = [
  'classes',
  'enrollments',
  'roster',
  'student-classes',
  'class_subjects',
  'timetable_slots',
  'attendance',
]
const SUBJECT_DEPENDENT_KEYS = ['subjects', 'class_subjects', 'timetable_slots']

/** Deletes the record; inside the desktop shell its dependents leave the mirror too. */
export function useCascadingDelete(
  kind: 'classes' | 'subjects' | 'academic_years' | 'guardians',
  removeDependents: (id: string) => Promise<void>,
  keys: string[],
) {
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: async (id: string) => {
      if (!isDesktop()) return deleteRemote(kind, id)
      await deleteLocal(kind, id)
      await removeDependents(id)
    },
    onSuccess: () => Promise.all(keys.map((key) => queryClient.invalidateQueries({ queryKey: [key] }))),
  })
}

export function useDeleteClass() {
  return useCascadingDelete('classes', removeClassDependents, CLASS_DEPENDENT_KEYS)
}

export function useDeleteSubject() {
  return useCascadingDelete('subjects', removeSubjectDependents, SUBJECT_DEPENDENT_KEYS)
}
