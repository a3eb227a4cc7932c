// The academic screens' reads, each defined once for both roads (see defineQuery).
import { defineQuery } from '../../data/queries/define-query.ts'

/** A class's subjects with the subject's name and code and the teacher's name. */
export const classSubjectsWithTeachers = defineQuery('class_subjects', {
  embeds: {
    subjects: { table: 'subjects', one: 'subject_id', columns: ['name', 'code'] },
    teachers: { table: 'teachers', one: 'teacher_id', columns: ['full_name'] },
  },
})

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

export const enrolmentClasses = defineQuery('enrollments', { columns: ['class_id'] })

export const attendanceByClass = defineQuery('attendance', { columns: ['class_id', 'status'] })
