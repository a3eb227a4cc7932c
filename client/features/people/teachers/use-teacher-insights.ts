import { useMemo } from 'react'
import { useQuery } from '@tanstack/react-query'
import { useClasses, useCurrentTerm, useTeacherClasses } from '../../../data/hooks/core-queries'
import { defineQuery } from '../../../data/queries/define-query'
import type { Row } from '../../../data/schema/database'
import { readDefined, useAggregate, useDefinedQuery } from '../../../data/hooks/table-hooks'
import { isDesktop } from '../../../data/store/desktop'
import { localQuery } from '../../../data/store/local-store'
import type { DataRecord } from '../../../data/store/mirror-query'
import { readStatus } from '../../../ui/query-state'
import type { ReadStatus } from '../../../ui/query-state'
import { classAttendanceCounts, classEnrolmentCounts, classSubjectTeachers } from '../../academics/queries'
import { useTimetableSlots } from '../../academics/timetable-hooks'
import { buildTeacherInsights } from './teacher-model'
import type { TeacherInsight, TeacherInsightMap } from './teacher-model'

type Period = Pick<Row<'timetable_slots'>, 'class_id' | 'teacher_id' | 'term_id'>

/** A period filed under another term is not taught this week. */
function thisTermsPeriods<P extends Period>(slots: readonly P[], termId: string | null): P[] {
  return slots.filter((slot) => !termId || !slot.term_id || String(slot.term_id) === termId)
}

/** What a teacher's figures need of a timetable period. */
const teacherPeriods = defineQuery('timetable_slots', { columns: ['class_id', 'teacher_id', 'term_id'] })

/** One teacher's periods: the mirror answers inside the desktop shell (periods are no generic kind there). */
function useTeacherPeriods(teacherId: string) {
  return useQuery({
    queryKey: ['timetable_slots', 'teacher', teacherId],
    enabled: Boolean(teacherId),
    queryFn: (): Promise<Period[]> =>
      isDesktop()
        ? localQuery<Period & DataRecord>('timetable_slots', { eq: { teacher_id: teacherId } })
        : readDefined(teacherPeriods, { eq: { teacher_id: teacherId } }),
  })
}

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
    const periods = thisTermsPeriods(slots.data ?? [], termId)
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

/**
 * One teacher's figures by the same rule as the list's, read for that teacher alone: their homeroom
 * classes, subject classes and periods; the per-class counts are grouped where the rows are.
 */
export function useTeacherInsight(teacherId: string): { insight: TeacherInsight | null; read: ReadStatus } {
  const classes = useTeacherClasses(teacherId)
  const enrolments = useAggregate(classEnrolmentCounts)
  const attendance = useAggregate(classAttendanceCounts)
  const links = useDefinedQuery(classSubjectTeachers, { eq: { teacher_id: teacherId }, enabled: Boolean(teacherId) })
  const slots = useTeacherPeriods(teacherId)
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
