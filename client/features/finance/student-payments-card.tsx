import { useState } from 'react'
import type { FormEvent } from 'react'
import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { useCurrentTerm } from '../../data/hooks/core-queries'
import { formatMoney } from '../../data/values/format'
import { todayLocal } from '../../data/values/local-date'
import { useProfile } from '../../data/hooks/profile'
import type { Insert } from '../../data/schema/database'
import { useTableDelete, useTableSave } from '../../data/hooks/table-hooks'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import {
  PAYMENT_METHODS,
  PAYMENT_METHOD_LABELS,
  amountOf,
  methodLabel,
  noonLocalIso,
  paymentDate,
  validPaymentAmount,
} from './fee-math'
import { useStudentLedger } from './finance-queries'
import { ChoiceField, TextField } from '../../ui/form-field'
import { DeleteButton, FigureRow } from './form-fields'

const emptyForm = () => ({ amount: '', method: 'cash', date: todayLocal(), note: '' })

/** One student's term-ledger payments in the current term; read-only for parents. */
export function StudentPaymentsCard({ studentId, readOnly = false }: { studentId: string; readOnly?: boolean }) {
  const { t, i18n } = useTranslation()
  const term = useCurrentTerm()
  const { data: profile } = useProfile()
  const termId = term ? term.id : null
  const ledger = useStudentLedger(studentId, termId)
  const save = useTableSave('payments')
  const remove = useTableDelete('payments')
  const [open, setOpen] = useState(false)
  const [form, setForm] = useState(emptyForm)
  const once = useSubmitOnce()

  if (!term) return null

  const record = (event: FormEvent) => {
    event.preventDefault()
    if (!profile?.school_id || !termId) return
    const amount = validPaymentAmount(form.amount)
    const paidAt = noonLocalIso(form.date)
    if (amount === null || !paidAt) {
      toast.error(t('app.payments.enterAmount'))
      return
    }
    const values: Insert<'payments'> = {
      school_id: profile.school_id,
      student_id: studentId,
      term_id: termId,
      amount,
      method: form.method,
      paid_at: paidAt,
      note: form.note.trim() || null,
      recorded_by: profile.id,
    }
    void once.submit(async () => {
      await save.mutateAsync({ newId: once.newId(), values })
      setForm(emptyForm())
      setOpen(false)
      toast.success(t('app.payments.recorded'))
    })
  }

  const newestFirst = [...ledger.payments].reverse()

  return (
    <Card data-testid="student-payments-card">
      <CardHeader className="flex flex-row items-center justify-between gap-4 space-y-0">
        <CardTitle>{t('app.payments.title', { term: term.name })}</CardTitle>
        {readOnly ? null : (
          <Button size="sm" variant={open ? 'outline' : 'default'} onClick={() => setOpen(!open)}>
            {open ? t('app.payments.cancel') : t('app.payments.recordPayment')}
          </Button>
        )}
      </CardHeader>
      <CardContent className="space-y-6">
        <FigureRow
          figures={[
            { label: t('app.payments.totalBilled'), value: formatMoney(ledger.billed) },
            { label: t('app.payments.totalPaid'), value: formatMoney(ledger.paid) },
            { label: t('app.payments.outstandingBalance'), value: formatMoney(Math.max(ledger.balance, 0)) },
          ]}
        />
        {open && !readOnly ? (
          <form onSubmit={record} className="grid gap-3 md:grid-cols-5 md:items-end">
            <TextField
              id="payment-amount"
              label={t('app.payments.amount')}
              type="number"
              step="0.01"
              value={form.amount}
              onChange={(amount) => setForm({ ...form, amount })}
            />
            <ChoiceField
              id="payment-method"
              label={t('app.payments.method')}
              value={form.method}
              onChange={(method) => setForm({ ...form, method })}
              choices={PAYMENT_METHODS.map((m) => ({ value: m, label: PAYMENT_METHOD_LABELS[m] }))}
            />
            <TextField
              id="payment-date"
              label={t('app.payments.date')}
              type="date"
              value={form.date}
              onChange={(date) => setForm({ ...form, date })}
            />
            <TextField
              id="payment-note"
              label={t('app.payments.note')}
              value={form.note}
              placeholder={t('app.payments.notePlaceholder')}
              onChange={(note) => setForm({ ...form, note })}
            />
            <Button type="submit" disabled={once.pending}>
              {t('app.payments.savePayment')}
            </Button>
          </form>
        ) : null}
        {newestFirst.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.payments.empty')}</p>
        ) : (
          <Table>
            <TableHeader>
              <TableRow>
                <TableHead>{t('app.payments.table.date')}</TableHead>
                <TableHead>{t('app.payments.table.receipt')}</TableHead>
                <TableHead>{t('app.payments.table.method')}</TableHead>
                <TableHead>{t('app.payments.table.note')}</TableHead>
                <TableHead className="text-right">{t('app.payments.table.amount')}</TableHead>
                <TableHead className="text-right">{t('app.payments.table.actions')}</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {newestFirst.map((payment) => {
                const id = payment.id
                return (
                  <TableRow key={id}>
                    <TableCell>{paymentDate(payment, i18n.language)}</TableCell>
                    <TableCell>{payment.receipt_number || '—'}</TableCell>
                    <TableCell>
                      <Badge variant="secondary">{methodLabel(payment.method)}</Badge>
                    </TableCell>
                    <TableCell>{payment.note || payment.reference || '—'}</TableCell>
                    <TableCell className="text-right tabular-nums">{formatMoney(amountOf(payment.amount))}</TableCell>
                    <TableCell className="space-x-2 text-right">
                      <Button asChild size="sm" variant="outline">
                        <Link to="/receipts/$paymentId" params={{ paymentId: id }}>
                          {t('app.payments.receipt')}
                        </Link>
                      </Button>
                      {readOnly ? null : (
                        <DeleteButton
                          label={t('app.payments.deleteAria')}
                          confirm={{
                            title: t('common.confirm.title', {
                              name: payment.receipt_number || formatMoney(amountOf(payment.amount)),
                            }),
                            body: t('common.confirm.payment'),
                          }}
                          onDelete={() => remove.mutateAsync(id)}
                        />
                      )}
                    </TableCell>
                  </TableRow>
                )
              })}
            </TableBody>
          </Table>
        )}
      </CardContent>
    </Card>
  )
}
