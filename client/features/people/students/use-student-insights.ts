import { useMemo } from 'react'
import { useAggregate, useDefinedQuery } from '../../../data/table-hooks'
import { studentAttendanceCounts, studentCharges, studentEnrolmentClasses, studentPayments } from '../queries'
import { buildStudentInsights } from './student-insights'
import type { InsightMap } from './student-insights'

/** Insights over per-student attendance counts and the charge, payment and enrolment rows; a failed read counts as empty. */
export function useStudentInsights(): InsightMap {
  const attendance = useAggregate(studentAttendanceCounts).data
  const fees = useDefinedQuery(studentCharges).data
  const payments = useDefinedQuery(studentPayments).data
  const enrollments = useDefinedQuery(studentEnrolmentClasses).data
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
