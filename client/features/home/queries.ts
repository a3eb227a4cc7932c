// The home screens' reads, each defined once for both roads (see defineQuery).
import { defineAggregate } from '../../data/queries/define-aggregate.ts'
import { defineQuery } from '../../data/queries/define-query.ts'

/** A day's attendance records by status (filtered by `date`), counted where the rows are. */
export const attendanceStatusCounts = defineAggregate('attendance', {
  groupBy: ['status'],
  measures: { count: { count: true } },
})
/** The school's classes and teachers, counted where they are kept. */
export const classCount = defineAggregate('classes', { groupBy: [], measures: { count: { count: true } } })
export const teacherCount = defineAggregate('teachers', { groupBy: [], measures: { count: { count: true } } })
export const latestAnnouncements = defineQuery('announcements', {
  columns: ['title', 'body', 'published_at'],
  order: { column: 'published_at', ascending: false },
})
