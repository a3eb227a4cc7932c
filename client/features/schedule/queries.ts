// The administrator home's reads, each defined once for both roads (see defineQuery and defineAggregate).
import { defineAggregate } from '../../data/queries/define-aggregate.ts'
import { defineQuery } from '../../data/queries/define-query.ts'

/** The school's students counted by grade: the grade chart, and their total the students figure. */
export const studentGradeCounts = defineAggregate('students', {
  groupBy: ['grade_level'],
  measures: { count: { count: true } },
})

/** The school's periods with only what the schedule shows and counts: times, room and the names. */
export const schedulePeriods = defineQuery('timetable_slots', {
  columns: ['id', 'class_id', 'teacher_id', 'day_of_week', 'start_time', 'end_time', 'room'],
  embeds: {
    classes: { table: 'classes', one: 'class_id', columns: ['name'] },
    subjects: { table: 'subjects', one: 'subject_id', columns: ['name'] },
    teachers: { table: 'teachers', one: 'teacher_id', columns: ['full_name'] },
  },
})
