import { useMemo, useState } from 'react'
import type { FormEvent } from 'react'
import { Link } from '@tanstack/react-router'
import { Download } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { csvFileName, downloadText } from '../../data/values/csv'
import { formatMoney } from '../../data/values/format'
import type { Insert } from '../../data/schema/database'
import { useTableSave } from '../../data/hooks/table-hooks'
import { errorText } from '../../core/error-text'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { EmptyState } from '../../ui/empty-state'
import { QueryState, readStatus } from '../../ui/query-state'
import { ListSkeleton } from '../../ui/skeletons'
import { ChoiceField, TextField } from '../../ui/form-field'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { INVOICE_PAYMENT_METHODS, amountOf, paymentDate, studentName, validPaymentAmount } from './fee-math'
import { readAllPayments, usePaymentPages } from './finance-queries'
import type { InvoiceRow } from './finance-rows'
import { paymentsCsv } from './ledger-figures'

export function InvoicePaymentsTab({
  schoolId,
  invoices,
  opened,
}: {
  schoolId: string | null
  invoices: InvoiceRow[]
  /** Whether the tab has been shown: the receipts are read only then. */
  opened: boolean
}) {
  const { t } = useTranslation()
  const save = useTableSave('payments')
  const [invoiceId, setInvoiceId] = useState('')
  const [amount, setAmount] = useState('')
  const [method, setMethod] = useState<string>('cash')
  const [payer, setPayer] = useState('')

  const once = useSubmitOnce()

  const record = (event: FormEvent) => {
    event.preventDefault()
    const invoice = invoices.find((candidate) => candidate.id === invoiceId)
    if (!schoolId || !invoice) return
    const value = validPaymentAmount(amount)
    if (value === null) {
      toast.error(t('app.payments.enterAmount'))
      return
    }
    // The receipt number is issued by the backend; the time is set here so offline receipts date at once.
    const values: Insert<'payments'> = {
      school_id: schoolId,
      invoice_id: invoice.id,
      student_id: invoice.student_id,
      amount: value,
      method,
      payer_name: payer.trim() || null,
      reference: null,
      paid_at: new Date().toISOString(),
    }
    void once.submit(async () => {
      await save.mutateAsync({ newId: once.newId(), values })
      // The invoice stays chosen for its next part-payment; the amount must be typed again.
      setAmount('')
      setPayer('')
      toast.success(t('app.finance.payments.recorded'))
    })
  }

  return (
    <div className="space-y-6">
      <Card>
        <CardHeader>
          <CardTitle>{t('app.finance.payments.recordTitle')}</CardTitle>
        </CardHeader>
        <CardContent>
          <form onSubmit={record} className="grid gap-3 md:grid-cols-5 md:items-end">
            <ChoiceField
              id="invoice-payment-invoice"
              label={t('app.finance.payments.invoice')}
              value={invoiceId}
              onChange={setInvoiceId}
              placeholder={t('app.finance.payments.selectInvoice')}
              choices={invoices.map((invoice) => ({
                value: invoice.id,
                label: `${studentName(invoice.students, '')} — ${invoice.reference ?? '—'}`,
              }))}
            />
            <TextField
              id="invoice-payment-amount"
              label={t('app.finance.payments.amount')}
              type="number"
              value={amount}
              onChange={setAmount}
            />
            <ChoiceField
              id="invoice-payment-method"
              label={t('app.finance.payments.method')}
              value={method}
              onChange={setMethod}
              choices={INVOICE_PAYMENT_METHODS.map((m) => ({ value: m, label: m }))}
            />
            <TextField
              id="invoice-payment-payer"
              label={t('app.finance.payments.payer')}
              value={payer}
              onChange={setPayer}
            />
            <Button type="submit" disabled={once.pending}>
              {t('app.finance.payments.record')}
            </Button>
          </form>
        </CardContent>
      </Card>
      <ReceiptsCard opened={opened} />
    </div>
  )
}

/** Every payment of the school, newest first, a page at a time, with the export of them all. */
function ReceiptsCard({ opened }: { opened: boolean }) {
  const { t, i18n } = useTranslation()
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
            <ul className="divide-y rounded-lg border" data-testid="receipt-list">
              {payments.map((payment) => (
                <li
                  key={payment.id}
                  className="flex items-center justify-between gap-4 px-4 py-3"
                  data-receipt={payment.receipt_number ?? ''}
                >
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
              ))}
            </ul>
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
