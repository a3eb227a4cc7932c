import { useState } from 'react'
import type { FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { useStudents } from '../../data/hooks/core-queries'
import { formatDay, formatMoney } from '../../data/values/format'
import type { DataRecord } from '../../data/store/mirror-query'
import { useTableDelete, useTableSave } from '../../data/hooks/table-hooks'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { EmptyState } from '../../ui/empty-state'
import { Input } from '../../ui/input'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { amountOf, studentName } from './fee-math'
import { ChoiceField, TextField } from '../../ui/form-field'
import { DeleteButton } from './form-fields'
import { filterInvoices, invoiceStanding } from './ledger-figures'
import type { InvoiceFilter, InvoiceStatus } from './ledger-figures'

const STATUS_KEYS: Record<InvoiceStatus, string> = {
  paid: 'app.finance.invoices.statusPaid',
  'part-paid': 'app.finance.invoices.statusPartPaid',
  unpaid: 'app.finance.invoices.statusUnpaid',
}

export function InvoicesTab({
  schoolId,
  items,
  invoices,
  payments,
}: {
  schoolId: string | null
  items: DataRecord[]
  invoices: DataRecord[]
  payments: DataRecord[]
}) {
  const { t, i18n } = useTranslation()
  const { data: students = [] } = useStudents()
  const saveInvoice = useTableSave('invoices')
  const saveLine = useTableSave('invoice_items')
  const remove = useTableDelete('invoices')
  const [studentId, setStudentId] = useState('')
  const [itemId, setItemId] = useState('')
  const [dueDate, setDueDate] = useState('')
  const [filter, setFilter] = useState<InvoiceFilter>('all')
  const [search, setSearch] = useState('')
  const once = useSubmitOnce()
  const shown = filterInvoices(invoices, payments, filter, search)

  // The invoice and its line are named once per submission: a retry after the line failed
  // completes the same invoice instead of issuing a second one.
  const issue = (event: FormEvent) => {
    event.preventDefault()
    void once.submit(async () => {
      const item = items.find((candidate) => String(candidate.id) === itemId)
      if (!schoolId || !studentId || !item) return
      const amount = amountOf(item.amount)
      // The reference is issued by the backend; the time is set here so offline lists order at once.
      const invoiceId = await saveInvoice.mutateAsync({
        newId: once.newId('invoice'),
        values: {
          school_id: schoolId,
          student_id: studentId,
          total: amount,
          due_date: dueDate || null,
          issued_at: new Date().toISOString(),
        },
      })
      await saveLine.mutateAsync({
        newId: once.newId('line'),
        values: {
          school_id: schoolId,
          invoice_id: invoiceId,
          fee_item_id: String(item.id),
          description: String(item.name ?? ''),
          amount,
        },
      })
      setStudentId('')
      setItemId('')
      setDueDate('')
      toast.success(t('app.finance.invoices.issued'))
    })
  }

  return (
    <Card>
      <CardHeader className="flex flex-col gap-3 space-y-0 md:flex-row md:items-center md:justify-between">
        <CardTitle>{t('app.finance.invoices.title')}</CardTitle>
        <div className="flex items-end gap-2">
          <div className="w-40">
            <ChoiceField
              id="invoice-filter"
              label={<span className="sr-only">{t('app.finance.invoices.title')}</span>}
              value={filter}
              onChange={(value) => setFilter(value as InvoiceFilter)}
              choices={[
                { value: 'all', label: t('app.finance.invoices.filterAll') },
                { value: 'unpaid', label: t('app.finance.invoices.filterOutstanding') },
                { value: 'paid', label: t('app.finance.invoices.filterSettled') },
              ]}
            />
          </div>
          <Input
            className="w-56"
            value={search}
            placeholder={t('app.finance.invoices.searchPlaceholder')}
            aria-label={t('app.finance.invoices.searchPlaceholder')}
            onChange={(e) => setSearch(e.target.value)}
          />
        </div>
      </CardHeader>
      <CardContent className="space-y-6">
        <form onSubmit={(e) => void issue(e)} className="grid gap-3 md:grid-cols-4 md:items-end">
          <ChoiceField
            id="invoice-student"
            label={t('app.finance.invoices.student')}
            value={studentId}
            onChange={setStudentId}
            placeholder={t('app.finance.invoices.selectStudent')}
            choices={students.map((s) => ({
              value: String(s.id),
              label: `${String(s.first_name ?? '')} ${String(s.last_name ?? '')}`,
            }))}
          />
          <ChoiceField
            id="invoice-fee-item"
            label={t('app.finance.invoices.feeItem')}
            value={itemId}
            onChange={setItemId}
            placeholder={t('app.finance.invoices.selectFee')}
            choices={items.map((item) => ({
              value: String(item.id),
              label: `${String(item.name ?? '')} — ${formatMoney(amountOf(item.amount))}`,
            }))}
          />
          <TextField
            id="invoice-due-date"
            label={t('app.finance.invoices.dueDate')}
            type="date"
            value={dueDate}
            onChange={setDueDate}
          />
          <Button type="submit" disabled={once.pending}>
            {t('app.finance.invoices.issue')}
          </Button>
        </form>
        {invoices.length === 0 ? (
          <EmptyState title={t('app.finance.invoices.emptyTitle')} hint={t('app.finance.invoices.emptyHint')} />
        ) : shown.length === 0 ? (
          <EmptyState title={t('app.finance.invoices.noMatchTitle')} hint={t('app.finance.invoices.noMatchHint')} />
        ) : (
          <ul className="divide-y rounded-lg border" data-testid="invoice-list">
            {shown.map((invoice) => {
              const id = String(invoice.id)
              const standing = invoiceStanding(invoice, payments)
              return (
                <li
                  key={id}
                  className="flex items-center justify-between gap-4 px-4 py-3"
                  data-invoice={String(invoice.reference ?? '')}
                >
                  <div>
                    <p className="font-medium">{studentName(invoice.students as DataRecord | null, '')}</p>
                    <p className="text-xs text-muted-foreground">
                      {t('app.finance.invoices.issuedLine', {
                        reference: String(invoice.reference ?? '—'),
                        date: formatDay(invoice.issued_at as string | null, i18n.language),
                      })}
                      {invoice.due_date
                        ? t('app.finance.invoices.dueSuffix', {
                            date: formatDay(invoice.due_date as string, i18n.language),
                          })
                        : ''}
                    </p>
                  </div>
                  <div className="flex items-center gap-3">
                    <Badge variant={standing.status === 'paid' ? 'secondary' : 'outline'} data-testid="invoice-status">
                      {t(STATUS_KEYS[standing.status])}
                    </Badge>
                    <span className="tabular-nums">
                      {formatMoney(standing.paid)} / <strong>{formatMoney(amountOf(invoice.total))}</strong>
                    </span>
                    <DeleteButton
                      label={t('common.delete')}
                      confirm={{
                        title: t('common.confirm.title', { name: String(invoice.reference ?? '') }),
                        body: t('common.confirm.invoice'),
                      }}
                      onDelete={() => remove.mutateAsync(id)}
                    />
                  </div>
                </li>
              )
            })}
          </ul>
        )}
      </CardContent>
    </Card>
  )
}
