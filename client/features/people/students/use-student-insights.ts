import { useMemo } from 'react'
import type { EmbedSpec } from '../../../data/embed-local'
import { useTableQuery } from '../../../data/table-hooks'
import { buildStudentInsights } from './student-insights'
import type { InsightMap } from './student-insights'

const ENROLMENT_CLASS: EmbedSpec[] = [
  { key: 'classes', table: 'classes', cardinality: 'one', localKey: 'class_id', select: ['name'] },
]

/** Insights over every attendance, charge, payment and enrolment row; a failed read counts as empty. */
export function useStudentInsights(): InsightMap {
  const attendance = useTableQuery('attendance', { select: 'student_id, status' }).data
  const fees = useTableQuery('student_fees', { select: 'student_id, amount_due, discount_amount' }).data
  const payments = useTableQuery('payments', { select: 'student_id, amount, invoice_id' }).data
  const enrollments = useTableQuery('enrollments', {
    select: 'student_id, classes(name)',
    embeds: ENROLMENT_CLASS,
  }).data
  return useMemo(
    () =>
      buildStudentInsights({
        attendance: attendance ?? [],
        fees: fees ?? [],
        payments: payments ?? [],
        enrollments: enrollments ?? [],
      }),
    [attendance, fees, payments, enrollments],
  )
}
