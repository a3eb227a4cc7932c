import { useMemo } from 'react'
import type { EmbedSpec } from '../../../data/embed-local'
import { buildStudentInsights } from './student-insights'
import type { InsightMap } from './student-insights'
import { useCompleteTable } from './complete-read'

const ENROLMENT_CLASS: EmbedSpec[] = [
  { key: 'classes', table: 'classes', cardinality: 'one', localKey: 'class_id', select: ['name'] },
]

/** Insights over every attendance, charge, payment and enrolment row; a failed read counts as empty. */
export function useStudentInsights(): InsightMap {
  const attendance = useCompleteTable('attendance', 'student_id, status').data
  const fees = useCompleteTable('student_fees', 'student_id, amount_due, discount_amount').data
  const payments = useCompleteTable('payments', 'student_id, amount, invoice_id').data
  const enrollments = useCompleteTable('enrollments', 'student_id, classes(name)', ENROLMENT_CLASS).data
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
