import { useMemo } from 'react'
import { useClasses } from '../../../data/core-queries'
import { useTableQuery } from '../../../data/table-hooks'
import { buildTeacherInsights } from './teacher-model'
import type { TeacherInsightMap } from './teacher-model'

/** Insights over every class, enrolment and attendance record (paged reads, the mirror in the shell). */
export function useTeacherInsights(): TeacherInsightMap {
  const classes = useClasses()
  const enrolments = useTableQuery('enrollments', { select: 'class_id' })
  const attendance = useTableQuery('attendance', { select: 'class_id, status' })
  return useMemo(
    () => buildTeacherInsights(classes.data ?? [], enrolments.data ?? [], attendance.data ?? []),
    [classes.data, enrolments.data, attendance.data],
  )
}
