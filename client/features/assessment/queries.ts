// The assessment screens' reads, each defined once for both roads (see defineQuery).
import { defineAggregate } from '../../data/queries/define-aggregate.ts'
import { defineQuery } from '../../data/queries/define-query.ts'

/** Every class subject with its subject, class and teacher: the gradebook's choice of list. */
export const gradebookLinks = defineQuery('class_subjects', {
  embeds: {
    subjects: { table: 'subjects', one: 'subject_id', columns: ['name'] },
    classes: { table: 'classes', one: 'class_id', columns: ['id', 'name'] },
    teachers: { table: 'teachers', one: 'teacher_id', columns: ['full_name'] },
  },
})

/** A class's subjects with the subject's id and name. */
export const classSubjectsWithSubject = defineQuery('class_subjects', {
  embeds: { subjects: { table: 'subjects', one: 'subject_id', columns: ['id', 'name'] } },
})

/** A student's register days with the class's name. */
export const attendanceWithClass = defineQuery('attendance', {
  embeds: { classes: { table: 'classes', one: 'class_id', columns: ['name'] } },
})

/** One register's stored marks: whose, and which. */
export const registerMarks = defineQuery('attendance', { columns: ['student_id', 'status'] })

/** What the grading engine needs of assessments and class subjects. */
export const gradingAssessments = defineQuery('assessments', {
  columns: ['id', 'class_subject_id', 'term_id', 'max_score', 'weight'],
})
export const gradingLinks = defineQuery('class_subjects', { columns: ['id', 'class_id', 'subject_id', 'coefficient'] })

export const subjectNames = defineQuery('subjects', { columns: ['id', 'name'] })

/** Attendance records by status (a class's, a term's: the filters choose), counted where the rows are. */
export const attendanceStatusTally = defineAggregate('attendance', {
  groupBy: ['status'],
  measures: { count: { count: true } },
})

/** A class's attendance by student and status. */
export const attendanceStudentTally = defineAggregate('attendance', {
  groupBy: ['student_id', 'status'],
  measures: { count: { count: true } },
})

/** A class's attendance by day and status. */
export const attendanceDayTally = defineAggregate('attendance', {
  groupBy: ['date', 'status'],
  measures: { count: { count: true } },
})
