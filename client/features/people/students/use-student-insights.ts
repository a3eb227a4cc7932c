import { useMemo } from 'react'
import type { EmbedSpec } from '../../../data/embed-local'
import { useTableQuery } from '../../../data/table-hooks'
import { readStatus } from '../../../ui/query-state'
import type { ReadStatus } from '../../../ui/query-state'
import { buildStudentInsights } from './student-insights'
import type { InsightMap } from './student-insights'

const ENROLMENT_CLASS: EmbedSpec[] = [
  { key: 'classes', table: 'classes', cardinality: 'one', localKey: 'class_id', select: ['name'] },
]

/** Insights over every attendance, charge, payment and enrolment row, and the state of those reads. */
export function useStudentInsights(): { insights: InsightMap; read: ReadStatus } {
  const attendance = useTableQuery('attendance', { select: 'student_id, status' })
  const fees = useTableQuery('student_fees', { select: 'student_id, amount_due, discount_amount' })
  const payments = useTableQuery('payments', { select: 'student_id, amount, invoice_id' })
  const enrollments = useTableQuery('enrollments', {
    select: 'student_id, classes(name)',
    embeds: ENROLMENT_CLASS,
  })
  const insights = useMemo(
    () =>
      buildStudentInsights({
        attendance: attendance.data ?? [],
        fees: fees.data ?? [],
        payments: payments.data ?? [],
        enrollments: enrollments.data ?? [],
      }),
    [attendance.data, fees.data, payments.data, enrollments.data],
  )
  return { insights, read: readStatus(attendance, fees, payments, enrollments) }
}
