// The report screens' reads, each defined once for both roads (see defineQuery).
import { defineQuery } from '../../data/queries/define-query.ts'

/** A class's subjects with the subject's id, name and coefficient. */
export const classSubjectsForReports = defineQuery('class_subjects', {
  embeds: { subjects: { table: 'subjects', one: 'subject_id', columns: ['id', 'name', 'coefficient'] } },
})

/** What a batch needs of assessments and marks: their weights, scores and links. */
export const batchAssessments = defineQuery('assessments', {
  columns: ['id', 'class_subject_id', 'max_score', 'weight'],
})
export const batchMarks = defineQuery('marks', { columns: ['assessment_id', 'student_id', 'score'] })
