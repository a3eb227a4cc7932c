// The report screens' reads, each defined once for both roads (see defineQuery).
import { defineAggregate } from '../../data/queries/define-aggregate.ts'
import { defineQuery } from '../../data/queries/define-query.ts'

/** A class's subjects with the subject's id, name and coefficient. */
export const classSubjectsForReports = defineQuery('class_subjects', {
  embeds: { subjects: { table: 'subjects', one: 'subject_id', columns: ['id', 'name', 'coefficient'] } },
})

/** A student's attendance records counted by day, term and status (a read names the student). */
export const attendanceByDay = defineAggregate('attendance', {
  groupBy: ['date', 'term_id', 'status'],
  measures: { count: { count: true } },
})
