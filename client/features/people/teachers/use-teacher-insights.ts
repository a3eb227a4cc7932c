import { useMemo } from 'react'
import { useClasses } from '../../../data/core-queries'
import { useDefinedQuery } from '../../../data/table-hooks'
import { attendanceByClass, enrolmentClasses } from '../../academics/queries'
import { buildTeacherInsights } from './teacher-model'
import type { TeacherInsightMap } from './teacher-model'

/** Insights over every class, enrolment and attendance record (paged reads, the mirror in the shell). */
export function useTeacherInsights(): TeacherInsightMap {
  const classes = useClasses()
  const enrolments = useDefinedQuery(enrolmentClasses)
  const attendance = useDefinedQuery(attendanceByClass)
  return useMemo(
    () => buildTeacherInsights(classes.data ?? [], enrolments.data ?? [], attendance.data ?? []),
    [classes.data, enrolments.data, attendance.data],
  )
}
