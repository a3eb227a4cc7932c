import { useMemo } from 'react'
import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { formatMoney } from '../../data/values/format'
import { Badge } from '../../ui/badge'
import type { DataColumn } from '../../ui/data-table'
import type { OutstandingRow } from './fee-math'

/** The outstanding-fees table's columns: each student's balance for the term. */
export function useBalanceColumns(): DataColumn<OutstandingRow>[] {
  const { t } = useTranslation()
  return useMemo(
    () => [
      {
        id: 'student',
        header: t('app.fees.table.student'),
        cell: (row) => (
          <Link to="/students/$studentId" params={{ studentId: row.studentId }} className="font-medium hover:underline">
            {row.name}
          </Link>
        ),
      },
      {
        id: 'level',
        header: t('app.fees.table.level'),
        cell: (row) => (row.grade ? <Badge variant="secondary">{row.grade}</Badge> : '—'),
      },
      {
        id: 'billed',
        header: t('app.fees.table.billed'),
        headClassName: 'text-right',
        className: 'text-right tabular-nums',
        cell: (row) => formatMoney(row.billed),
      },
      {
        id: 'paid',
        header: t('app.fees.table.paid'),
        headClassName: 'text-right',
        className: 'text-right tabular-nums',
        cell: (row) => formatMoney(row.paid),
      },
      {
        id: 'outstanding',
        header: t('app.fees.table.outstanding'),
        headClassName: 'text-right',
        className: 'text-right tabular-nums',
        cell: (row) =>
          row.balance > 0 ? (
            formatMoney(row.balance)
          ) : (
            <span className="text-muted-foreground">{t('app.fees.settled')}</span>
          ),
      },
    ],
    [t],
  )
}
