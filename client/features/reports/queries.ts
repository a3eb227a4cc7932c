// The report screens' reads, each defined once for both roads (see defineQuery).
import { defineQuery } from '../../data/queries/define-query.ts'

/** A class's subjects with the subject's id, name and coefficient. */
export const classSubjectsForReports = defineQuery('class_subjects', {
  embeds: { subjects: { table: 'subjects', one: 'subject_id', columns: ['id', 'name', 'coefficient'] } },
})
