import { useMemo } from 'react'
import { useQuery } from '@tanstack/react-query'
import { tableRoad } from '../../../data/hooks/table-hooks'
import { readStudentBalances } from '../../finance/fee-collection'
import { readStatus } from '../../../ui/query-state'
import type { ReadStatus } from '../../../ui/query-state'
import { useSteadyRead } from '../../../ui/steady-read'
import { readStudentAttendance, readStudentClasses } from './student-figures'
import { buildStudentInsights } from './student-insights'
import type { InsightMap } from './student-insights'

/**
 * Insights over per-student attendance counts, term-ledger sums and class names, and the state of
 * those reads. Each is cached under the kind it counts, so a write of that kind refreshes it.
 */
export function useStudentInsights(): { insights: InsightMap; read: ReadStatus } {
  const attendance = useQuery({
    queryKey: ['attendance', 'per-student', tableRoad('attendance')],
    queryFn: readStudentAttendance,
  })
  const balances = useQuery({
    queryKey: ['payments', 'student-balances', tableRoad('payments')],
    queryFn: readStudentBalances,
  })
  const classes = useQuery({
    queryKey: ['enrollments', 'student-classes', tableRoad('enrollments')],
    queryFn: readStudentClasses,
  })
  const insights = useMemo(
    () =>
      buildStudentInsights({
        attendance: attendance.data ?? [],
        balances: balances.data ?? [],
        classes: classes.data ?? [],
      }),
    [attendance.data, balances.data, classes.data],
  )
  // One status object while the reads' state holds, so the rows memoised on it survive a keystroke.
  return { insights, read: useSteadyRead(readStatus(attendance, balances, classes)) }
}
