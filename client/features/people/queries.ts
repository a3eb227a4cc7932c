// The people screens' reads, each defined once for both roads (see defineQuery).
import { defineAggregate } from '../../data/queries/define-aggregate.ts'
import { defineQuery } from '../../data/queries/define-query.ts'

/** Each student's attendance records by status, counted where the rows are. */
export const studentAttendanceCounts = defineAggregate('attendance', {
  groupBy: ['student_id', 'status'],
  measures: { count: { count: true } },
})
export const studentEnrolmentClasses = defineQuery('enrollments', {
  columns: ['student_id'],
  embeds: { classes: { table: 'classes', one: 'class_id', columns: ['name'] } },
})
