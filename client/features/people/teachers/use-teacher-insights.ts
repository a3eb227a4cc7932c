import { useMemo } from 'react'
import { useClasses, useCurrentTerm } from '../../../data/hooks/core-queries'
import { useAggregate, useDefinedQuery } from '../../../data/hooks/table-hooks'
import { readStatus } from '../../../ui/query-state'
import type { ReadStatus } from '../../../ui/query-state'
import { classAttendanceCounts, classEnrolmentCounts, classSubjectTeachers } from '../../academics/queries'
import { useTimetableSlots } from '../../academics/timetable-hooks'
import { buildTeacherInsights } from './teacher-model'
import type { TeacherInsightMap } from './teacher-model'

/**
 * Insights over every class, class subject and the current term's timetable periods, with per-class
 * counts of enrolments and attendance counted where the rows are, and the state of those reads.
 */
export function useTeacherInsights(): { insights: TeacherInsightMap; read: ReadStatus } {
  const classes = useClasses()
  const enrolments = useAggregate(classEnrolmentCounts)
  const attendance = useAggregate(classAttendanceCounts)
  const links = useDefinedQuery(classSubjectTeachers)
  const slots = useTimetableSlots()
  const term = useCurrentTerm()
  const termId = term ? String(term.id) : null
  const insights = useMemo(() => {
    // A period filed under another term is not taught this week.
    const periods = (slots.data ?? []).filter((slot) => !termId || !slot.term_id || String(slot.term_id) === termId)
    return buildTeacherInsights(
      classes.data ?? [],
      enrolments.data ?? [],
      attendance.data ?? [],
      periods,
      links.data ?? [],
    )
  }, [classes.data, enrolments.data, attendance.data, slots.data, links.data, termId])
  return { insights, read: readStatus(classes, enrolments, attendance, links, slots) }
}
