import { useMemo } from 'react'
import { useAggregate, useDefinedQuery } from '../../../data/hooks/table-hooks'
import { readStatus } from '../../../ui/query-state'
import type { ReadStatus } from '../../../ui/query-state'
import { studentAttendanceCounts, studentCharges, studentEnrolmentClasses, studentPayments } from '../queries'
import { buildStudentInsights } from './student-insights'
import type { InsightMap } from './student-insights'

/**
 * Insights over per-student attendance counts and the charge, payment and enrolment rows, and the
 * state of those reads.
 */
export function useStudentInsights(): { insights: InsightMap; read: ReadStatus } {
  const attendance = useAggregate(studentAttendanceCounts)
  const fees = useDefinedQuery(studentCharges)
  const payments = useDefinedQuery(studentPayments)
  const enrollments = useDefinedQuery(studentEnrolmentClasses)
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
