// Reads shared by many screens (classes, rosters, a student's classes), each defined once for both roads.
import { defineQuery } from './define-query.ts'

const TEACHER = { teachers: { table: 'teachers', one: 'teacher_id', columns: ['id', 'full_name'] } } as const

/** Classes with their homeroom teacher, by name. */
export const classesWithTeacher = defineQuery('classes', { embeds: TEACHER, order: { column: 'name' } })

/** A class's enrolments with the whole student record. */
export const rosterEntries = defineQuery('enrollments', {
  columns: ['id', 'student_id'],
  embeds: { students: { table: 'students', one: 'student_id' } },
})

/** A class's enrolments with the student's id and names: what a register lists. */
export const rosterNames = defineQuery('enrollments', {
  columns: ['id', 'student_id'],
  embeds: { students: { table: 'students', one: 'student_id', columns: ['id', 'first_name', 'last_name'] } },
})

/** Every student's id and names, by last name: what a picker of students lists. */
export const studentNames = defineQuery('students', {
  columns: ['id', 'first_name', 'last_name'],
  order: { column: 'last_name' },
})

/** A student's enrolments with each class and its homeroom teacher. */
export const studentClassEntries = defineQuery('enrollments', {
  columns: ['id'],
  embeds: { classes: { table: 'classes', one: 'class_id', embeds: TEACHER } },
})

/** Who teaches a subject in which class. */
export const classSubjectTeachers = defineQuery('class_subjects', { columns: ['class_id', 'teacher_id'] })
