import { useState } from 'react'
import type { FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import type { Insert } from '../../data/schema/database'
import { useTableSave } from '../../data/hooks/table-hooks'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { ChoiceField, TextField } from '../../ui/form-field'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { INVOICE_PAYMENT_METHODS, studentName, validPaymentAmount } from './fee-math'
import type { InvoiceRow } from './finance-rows'
import { ReceiptsCard } from './receipts-card'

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
