import { useState } from 'react'
import type { FormEvent } from 'react'
import { useQueryClient } from '@tanstack/react-query'
import { useTranslation } from 'react-i18next'
import { errorText } from '../../core/error-text'
import { useClasses, useCurrentTerm } from '../../data/hooks/core-queries'
import { formatMoney } from '../../data/values/format'
import type { DataRecord } from '../../data/store/mirror-query'
import { useTableDelete, useTableSave } from '../../data/hooks/table-hooks'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../ui/card'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { billFeeItem } from './billing'
import { FEE_CATEGORIES, amountOf, feeItemAmountProblem, parseAmount } from './fee-math'
import { useFeeItems, useTerms } from './finance-queries'
import { ChoiceField, TextField } from '../../ui/form-field'
import { DeleteButton } from './form-fields'

const EVERY_CLASS = '__every'
const CURRENT_TERM = '__current'

const EMPTY_FORM = { name: '', category: 'tuition', amount: '', classId: EVERY_CLASS, termId: CURRENT_TERM }

/** Define fee items and bill them to students (term ledger). */
export function FeeStructureCard({ schoolId }: { schoolId: string | null }) {
  const { t } = useTranslation()
  const queryClient = useQueryClient()
  const { data: items = [] } = useFeeItems()
  const { data: classes = [] } = useClasses()
  const { data: terms = [] } = useTerms()
  const currentTerm = useCurrentTerm()
  const save = useTableSave('fee_items')
  const once = useSubmitOnce()
  const remove = useTableDelete('fee_items')
  const [form, setForm] = useState(EMPTY_FORM)
  const [billingId, setBillingId] = useState<string | null>(null)
  const [amountChecked, setAmountChecked] = useState(false)
  const amountProblem = amountChecked ? feeItemAmountProblem(form.amount) : null
  const termNames = new Map(terms.map((term) => [String(term.id), String(term.name ?? '')]))

  const add = (event: FormEvent) => {
    event.preventDefault()
    const name = form.name.trim()
    if (!schoolId || !name) return
    setAmountChecked(true)
    if (feeItemAmountProblem(form.amount)) return
    const values = {
      school_id: schoolId,
      name,
      category: form.category,
      amount: parseAmount(form.amount) ?? 0,
      class_id: form.classId === EVERY_CLASS ? null : form.classId,
      term_id: form.termId === CURRENT_TERM ? (currentTerm?.id ?? null) : form.termId,
    }
    void once.submit(async () => {
      await save.mutateAsync({ newId: once.newId(), values })
      setForm(EMPTY_FORM)
      setAmountChecked(false)
      toast.success(t('app.fees.structure.added'))
    })
  }

  const bill = async (item: DataRecord) => {
    if (!schoolId) return
    setBillingId(String(item.id))
    try {
      const outcome = await billFeeItem(item, schoolId, currentTerm ? String(currentTerm.id) : null)
      if (outcome.kind === 'no-term') toast.error(t('app.fees.structure.noTerm'))
      else if (outcome.kind === 'unbillable-amount') toast.error(t('app.fees.structure.unbillableAmount'))
      else if (outcome.kind === 'no-targets') toast.info(t('app.fees.structure.noStudentsToBill'))
      else if (outcome.kind === 'billed') {
        await queryClient.invalidateQueries({ queryKey: ['student_fees'] })
        toast.success(
          outcome.already > 0
            ? t('app.fees.structure.billedWithExisting', { count: outcome.created, already: outcome.already })
            : t('app.fees.structure.billed', { count: outcome.created }),
        )
      }
    } catch (error) {
      toast.error(errorText(error, t('app.fees.structure.billError')))
    } finally {
      setBillingId(null)
    }
  }

  return (
    <Card data-testid="fee-structure-card">
      <CardHeader>
        <CardTitle>{t('app.fees.structure.title')}</CardTitle>
        <CardDescription>{t('app.fees.structure.description')}</CardDescription>
      </CardHeader>
      <CardContent className="space-y-6">
        <form onSubmit={add} noValidate className="grid gap-3 md:grid-cols-6 md:items-end">
          <TextField
            id="fee-item-name"
            label={t('app.fees.structure.name')}
            className="space-y-1.5 md:col-span-2"
            value={form.name}
            placeholder={t('app.fees.structure.namePlaceholder')}
            onChange={(name) => setForm({ ...form, name })}
          />
          <ChoiceField
            id="fee-item-category"
            label={t('app.fees.structure.category')}
            value={form.category}
            onChange={(category) => setForm({ ...form, category })}
            choices={FEE_CATEGORIES.map((c) => ({ value: c, label: c }))}
          />
          <TextField
            id="fee-item-amount"
            label={t('app.fees.structure.amount')}
            type="number"
            step="1"
            min="0"
            value={form.amount}
            error={amountProblem ? t(`app.fees.amountRules.${amountProblem}`) : null}
            onChange={(amount) => setForm({ ...form, amount })}
          />
          <ChoiceField
            id="fee-item-class"
            label={t('app.fees.structure.appliesTo')}
            value={form.classId}
            onChange={(classId) => setForm({ ...form, classId })}
            choices={[
              { value: EVERY_CLASS, label: t('app.fees.structure.everyClass') },
              ...classes.map((c) => ({ value: String(c.id), label: String(c.name ?? '') })),
            ]}
          />
          <ChoiceField
            id="fee-item-term"
            label={t('app.fees.structure.term')}
            value={form.termId}
            onChange={(termId) => setForm({ ...form, termId })}
            choices={[
              { value: CURRENT_TERM, label: t('app.fees.structure.currentTerm') },
              ...terms.map((term) => ({ value: String(term.id), label: String(term.name ?? '') })),
            ]}
          />
          <Button type="submit" disabled={once.pending} className="md:col-span-6 md:justify-self-end">
            {t('app.fees.structure.addAction')}
          </Button>
        </form>

        {items.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.fees.structure.empty')}</p>
        ) : (
          <Table>
            <TableHeader>
              <TableRow>
                <TableHead>{t('app.fees.structure.table.fee')}</TableHead>
                <TableHead>{t('app.fees.structure.table.appliesTo')}</TableHead>
                <TableHead>{t('app.fees.structure.table.term')}</TableHead>
                <TableHead className="text-right">{t('app.fees.structure.table.amount')}</TableHead>
                <TableHead className="text-right">{t('app.fees.structure.table.actions')}</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {items.map((item) => {
                const id = String(item.id)
                const busy = billingId === id
                const klass = item.classes as { name?: string } | null
                return (
                  <TableRow key={id} data-fee-item={String(item.name)}>
                    <TableCell>
                      <span className="font-medium">{String(item.name ?? '')}</span>{' '}
                      <Badge variant="secondary">{String(item.category ?? '')}</Badge>
                    </TableCell>
                    <TableCell>{klass?.name ?? t('app.fees.structure.everyClass')}</TableCell>
                    <TableCell>{(item.term_id ? termNames.get(String(item.term_id)) : null) || '—'}</TableCell>
                    <TableCell className="text-right tabular-nums">{formatMoney(amountOf(item.amount))}</TableCell>
                    <TableCell className="space-x-2 text-right">
                      <Button size="sm" variant="outline" disabled={busy} onClick={() => void bill(item)}>
                        {busy ? t('app.fees.structure.billing') : t('app.fees.structure.billStudents')}
                      </Button>
                      <DeleteButton
                        label={t('app.fees.structure.deleteAria')}
                        confirm={{
                          title: t('common.confirm.title', { name: String(item.name ?? '') }),
                          body: t('common.confirm.feeItem'),
                        }}
                        disabled={remove.isPending}
                        onDelete={() => remove.mutateAsync(id)}
                      />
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
