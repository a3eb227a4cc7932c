import { memo, useMemo, useState } from 'react'
import { Link } from '@tanstack/react-router'
import { Download } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { errorText } from '../../core/error-text'
import { csvFileName, downloadText } from '../../data/values/csv'
import { formatMoney } from '../../data/values/format'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { EmptyState } from '../../ui/empty-state'
import { QueryState, readStatus } from '../../ui/query-state'
import { ListSkeleton } from '../../ui/skeletons'
import { toast } from '../../ui/toaster'
import { useWindowedRows } from '../../ui/windowed-list'
import { amountOf, paymentDate, studentName } from './fee-math'
import { readAllPayments, usePaymentPages } from './finance-queries'
import type { PaymentRow } from './finance-rows'
import { paymentsCsv } from './ledger-figures'

/** Every payment of the school, newest first, a page at a time, with the export of them all. */
export function ReceiptsCard({ opened }: { opened: boolean }) {
  const { t } = useTranslation()
  const pages = usePaymentPages(opened)
  const payments = useMemo(() => pages.data?.pages.flat() ?? [], [pages.data])
  const [exporting, setExporting] = useState(false)

  // The list shows a page at a time; the export holds every payment, read when asked for.
  const exportCsv = async () => {
    setExporting(true)
    try {
      const header = ['receipt', 'student', 'method', 'amount', 'paidAt'].map((k) => t(`app.finance.payments.csv.${k}`))
      const all = await readAllPayments()
      downloadText(paymentsCsv(header, all), csvFileName('payments'), 'text/csv;charset=utf-8;')
    } catch (error) {
      toast.error(errorText(error))
    } finally {
      setExporting(false)
    }
  }

  return (
    <Card>
      <CardHeader className="flex flex-row items-center justify-between gap-4 space-y-0">
        <CardTitle>{t('app.finance.payments.receiptsTitle')}</CardTitle>
        <Button
          variant="outline"
          size="sm"
          disabled={payments.length === 0 || exporting}
          onClick={() => void exportCsv()}
        >
          <Download />
          {t('app.finance.payments.exportCsv')}
        </Button>
      </CardHeader>
      <CardContent className="space-y-3">
        <QueryState read={readStatus(pages)} loading={<ListSkeleton />}>
          {payments.length === 0 ? (
            <EmptyState title={t('app.finance.payments.emptyTitle')} />
          ) : (
            <ReceiptList payments={payments} />
          )}
          {pages.hasNextPage ? (
            <Button
              variant="outline"
              className="w-full"
              disabled={pages.isFetchingNextPage}
              onClick={() => void pages.fetchNextPage()}
            >
              {t('app.finance.payments.showMore')}
            </Button>
          ) : null}
        </QueryState>
      </CardContent>
    </Card>
  )
}

/** The payments read so far; once they pass a screenful only those near the screen are drawn. */
const ReceiptList = memo(function ReceiptList({ payments }: { payments: readonly PaymentRow[] }) {
  const { listRef, start, end, before, after } = useWindowedRows<HTMLUListElement>(payments.length, 61)
  const spacer = (height: number) => <li aria-hidden="true" className="border-0" style={{ height }} />
  return (
    <ul ref={listRef} className="divide-y rounded-lg border" data-testid="receipt-list">
      {before > 0 ? spacer(before) : null}
      {payments.slice(start, end).map((payment) => (
        <ReceiptLine key={payment.id} payment={payment} />
      ))}
      {after > 0 ? spacer(after) : null}
    </ul>
  )
})

function ReceiptLine({ payment }: { payment: PaymentRow }) {
  const { t, i18n } = useTranslation()
  return (
    <li className="flex items-center justify-between gap-4 px-4 py-3" data-receipt={payment.receipt_number ?? ''}>
      <div>
        <p className="font-medium">{studentName(payment.students, '')}</p>
        <p className="text-xs text-muted-foreground">
          {[payment.receipt_number ?? '', payment.method, paymentDate(payment, i18n.language)].join(' · ')}
        </p>
      </div>
      <div className="flex items-center gap-3">
        <span className="tabular-nums">{formatMoney(amountOf(payment.amount))}</span>
        <Button asChild size="sm" variant="outline">
          <Link to="/receipts/$paymentId" params={{ paymentId: payment.id }}>
            {t('app.finance.payments.receipt')}
          </Link>
        </Button>
      </div>
    </li>
  )
}
