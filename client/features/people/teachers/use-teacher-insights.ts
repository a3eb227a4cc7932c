import { useMemo } from 'react'
import { useClasses, useCurrentTerm, useTeacherClasses } from '../../../data/hooks/core-queries'
import { useAggregate, useDefinedQuery } from '../../../data/hooks/table-hooks'
import { readStatus } from '../../../ui/query-state'
import type { ReadStatus } from '../../../ui/query-state'
import {
  classAttendanceCounts,
  classEnrolmentCounts,
  classSubjectTeachers,
  teacherPeriodCounts,
} from '../../academics/queries'
import { buildTeacherInsights, thisTermsPeriods } from './teacher-model'
import type { TeacherInsight, TeacherInsightMap } from './teacher-model'

/**
 * Insights over every class, class subject and the current term's timetable periods, with periods
 * and per-class enrolments and attendance counted where the rows are, and the state of those reads.
 */
export function useTeacherInsights(): { insights: TeacherInsightMap; read: ReadStatus } {
  const classes = useClasses()
  const enrolments = useAggregate(classEnrolmentCounts)
  const attendance = useAggregate(classAttendanceCounts)
  const links = useDefinedQuery(classSubjectTeachers)
  const slots = useAggregate(teacherPeriodCounts)
  const term = useCurrentTerm()
  const termId = term ? String(term.id) : null
  const insights = useMemo(() => {
    return buildTeacherInsights(
      classes.data ?? [],
      enrolments.data ?? [],
      attendance.data ?? [],
      thisTermsPeriods(slots.data ?? [], termId),
      links.data ?? [],
    )
  }, [classes.data, enrolments.data, attendance.data, slots.data, links.data, termId])
  return { insights, read: readStatus(classes, enrolments, attendance, links, slots) }
}

/**
 * One teacher's figures by the same rule as the list's, read for that teacher alone: their homeroom
 * classes, subject classes and periods; the per-class counts are grouped where the rows are.
 */
export function useTeacherInsight(teacherId: string): { insight: TeacherInsight | null; read: ReadStatus } {
  const classes = useTeacherClasses(teacherId)
  const enrolments = useAggregate(classEnrolmentCounts)
  const attendance = useAggregate(classAttendanceCounts)
  const links = useDefinedQuery(classSubjectTeachers, { eq: { teacher_id: teacherId }, enabled: Boolean(teacherId) })
  const slots = useAggregate(teacherPeriodCounts, { eq: { teacher_id: teacherId }, enabled: Boolean(teacherId) })
  const term = useCurrentTerm()
  const termId = term ? String(term.id) : null
  const insight = useMemo(
    () =>
      buildTeacherInsights(
        classes.data ?? [],
        enrolments.data ?? [],
        attendance.data ?? [],
        thisTermsPeriods(slots.data ?? [], termId),
        links.data ?? [],
      ).get(teacherId) ?? null,
    [classes.data, enrolments.data, attendance.data, slots.data, links.data, termId, teacherId],
  )
  return { insight, read: readStatus(classes, enrolments, attendance, links, slots) }
}
