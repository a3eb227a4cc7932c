import { useMemo } from 'react'
import { useMutation, useQueryClient } from '@tanstack/react-query'
import { isDesktop } from '../../data/desktop'
import { deleteLocal, deleteRemote } from '../../data/record-roads'
import { useDefinedQuery } from '../../data/table-hooks'
import { attendanceByClass, classSubjectNames, enrolmentClasses, subjectPlacements } from './queries'
import { buildClassInsights } from './class-insights'
import { removeClassDependents, removeSubjectDependents } from './mirror-cascade'
import { buildSubjectCoverage } from './subject-coverage'

export function useSubjectCoverage() {
  const classSubjects = useDefinedQuery(subjectPlacements)
  const enrollments = useDefinedQuery(enrolmentClasses)
  return useMemo(
    () => buildSubjectCoverage(classSubjects.data ?? [], enrollments.data ?? []),
    [classSubjects.data, enrollments.data],
  )
}

export function useClassInsights() {
  const enrollments = useDefinedQuery(enrolmentClasses)
  const attendance = useDefinedQuery(attendanceByClass)
  const classSubjects = useDefinedQuery(classSubjectNames)
  return useMemo(
    () => buildClassInsights(enrollments.data ?? [], attendance.data ?? [], classSubjects.data ?? []),
    [enrollments.data, attendance.data, classSubjects.data],
  )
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
