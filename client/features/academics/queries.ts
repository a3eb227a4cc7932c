// The academic screens' reads, each defined once for both roads (see defineQuery).
import { defineAggregate } from '../../data/queries/define-aggregate.ts'
import { defineQuery } from '../../data/queries/define-query.ts'
import type { RowOf } from '../../data/queries/define-query.ts'
import type { classesWithTeacher } from '../../data/queries/core.ts'

/** A class with its homeroom teacher, as the shared classes read returns it. */
export type ClassWithTeacher = RowOf<typeof classesWithTeacher>

/** A class's subjects with the subject's name and code and the teacher's name. */
export const classSubjectsWithTeachers = defineQuery('class_subjects', {
  embeds: {
    subjects: { table: 'subjects', one: 'subject_id', columns: ['name', 'code'] },
    teachers: { table: 'teachers', one: 'teacher_id', columns: ['full_name'] },
  },
})

export type ClassSubjectWithTeacher = RowOf<typeof classSubjectsWithTeachers>

/** Where each subject is taught: class, coefficient and teacher. */
export const subjectPlacements = defineQuery('class_subjects', {
  columns: ['subject_id', 'class_id', 'coefficient'],
  embeds: {
    classes: { table: 'classes', one: 'class_id', columns: ['name'] },
    teachers: { table: 'teachers', one: 'teacher_id', columns: ['full_name'] },
  },
})

/** Each class's subject names. */
export const classSubjectNames = defineQuery('class_subjects', {
  columns: ['class_id'],
  embeds: { subjects: { table: 'subjects', one: 'subject_id', columns: ['name'] } },
})

/** Who teaches each class subject. */
export const classSubjectTeachers = defineQuery('class_subjects', { columns: ['class_id', 'teacher_id'] })

/** The school's periods with their class's, subject's and teacher's names. */
export const timetablePeriods = defineQuery('timetable_slots', {
  columns: [
    'id',
    'school_id',
    'class_id',
    'subject_id',
    'teacher_id',
    'term_id',
    'day_of_week',
    'start_time',
    'end_time',
    'room',
  ],
  embeds: {
    classes: { table: 'classes', one: 'class_id', columns: ['id', 'name'] },
    subjects: { table: 'subjects', one: 'subject_id', columns: ['id', 'name'] },
    teachers: { table: 'teachers', one: 'teacher_id', columns: ['id', 'full_name'] },
  },
})

export type TimetablePeriod = RowOf<typeof timetablePeriods>

export const enrolmentClasses = defineQuery('enrollments', { columns: ['class_id'] })

/** Each class's attendance records by status, counted where the rows are. */
export const classAttendanceCounts = defineAggregate('attendance', {
  groupBy: ['class_id', 'status'],
  measures: { count: { count: true } },
})

/** Each class's enrolments, counted where the rows are. */
export const classEnrolmentCounts = defineAggregate('enrollments', {
  groupBy: ['class_id'],
  measures: { count: { count: true } },
})

/** Each teacher's periods per class and term, counted where the rows are. */
export const teacherPeriodCounts = defineAggregate('timetable_slots', {
  groupBy: ['teacher_id', 'class_id', 'term_id'],
  measures: { count: { count: true } },
})
