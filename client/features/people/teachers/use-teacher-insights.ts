import { useMemo } from 'react'
import { useClasses } from '../../../data/core-queries'
import { useAggregate } from '../../../data/table-hooks'
import { classAttendanceCounts, classEnrolmentCounts } from '../../academics/queries'
import { buildTeacherInsights } from './teacher-model'
import type { TeacherInsightMap } from './teacher-model'

/** Insights over the classes and per-class counts of enrolments and attendance, counted where the rows are. */
export function useTeacherInsights(): TeacherInsightMap {
  const classes = useClasses()
  const enrolments = useAggregate(classEnrolmentCounts)
  const attendance = useAggregate(classAttendanceCounts)
  return useMemo(
    () => buildTeacherInsights(classes.data ?? [], enrolments.data ?? [], attendance.data ?? []),
    [classes.data, enrolments.data, attendance.data],
  )
}
