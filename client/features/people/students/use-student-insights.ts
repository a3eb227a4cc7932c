import { useMemo } from 'react'
import { useDefinedQuery } from '../../../data/table-hooks'
import { studentAttendanceStatuses, studentCharges, studentEnrolmentClasses, studentPayments } from '../queries'
import { buildStudentInsights } from './student-insights'
import type { InsightMap } from './student-insights'

/** Insights over every attendance, charge, payment and enrolment row; a failed read counts as empty. */
export function useStudentInsights(): InsightMap {
  const attendance = useDefinedQuery(studentAttendanceStatuses).data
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
