import { useMemo } from 'react'
import { useQuery } from '@tanstack/react-query'
import { tableRoad, useAggregate, useDefinedQuery } from '../../../data/hooks/table-hooks'
import { readStudentBalances } from '../../finance/fee-collection'
import { readStatus } from '../../../ui/query-state'
import type { ReadStatus } from '../../../ui/query-state'
import { useSteadyRead } from '../../../ui/steady-read'
import { studentAttendanceCounts, studentEnrolmentClasses } from '../queries'
import { buildStudentInsights } from './student-insights'
import type { InsightMap } from './student-insights'

/**
 * Insights over per-student attendance counts, term-ledger sums and enrolment rows, and the state
 * of those reads.
 */
export function useStudentInsights(): { insights: InsightMap; read: ReadStatus } {
  const attendance = useAggregate(studentAttendanceCounts)
  // Under the payments' kind, so a payment recorded refreshes it.
  const balances = useQuery({
    queryKey: ['payments', 'student-balances', tableRoad('payments')],
    queryFn: readStudentBalances,
  })
  const enrollments = useDefinedQuery(studentEnrolmentClasses)
  const insights = useMemo(
    () =>
      buildStudentInsights({
        attendance: attendance.data ?? [],
        balances: balances.data ?? [],
        enrollments: enrollments.data ?? [],
      }),
    [attendance.data, balances.data, enrollments.data],
  )
  // One status object while the reads' state holds, so the rows memoised on it survive a keystroke.
  return { insights, read: useSteadyRead(readStatus(attendance, balances, enrollments)) }
}
