import { useState } from 'react'
import type { FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { errorText } from '../../core/error-text'
import { useCurrentTerm } from '../../data/hooks/core-queries'
import { formatMoney } from '../../data/values/format'
import type { DataRecord } from '../../data/store/mirror-query'
import { useProfile } from '../../data/hooks/profile'
import { useTableDelete, useTableSave } from '../../data/hooks/table-hooks'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { Input } from '../../ui/input'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import {
  amountOf,
  chargeAmount,
  chargeAmountProblem,
  chargeLabel,
  chargeTotals,
  netFee,
  validDiscount,
} from './fee-math'
import { useFeeItems, useStudentLedger } from './finance-queries'
import { ChoiceField, TextField } from '../../ui/form-field'
import { DeleteButton, FigureRow } from './form-fields'

const ONE_OFF = 'custom'

/** One student's charges in the current term, with discounts, for administrators. */
export function StudentChargesCard({ studentId }: { studentId: string }) {
  const { t } = useTranslation()
  const term = useCurrentTerm()
  const { data: profile } = useProfile()
  const termId = term ? String(term.id) : null
  const ledger = useStudentLedger(studentId, termId)
  const { data: items = [] } = useFeeItems()
  const save = useTableSave('student_fees')
  const once = useSubmitOnce()
  const remove = useTableDelete('student_fees')
  const [itemId, setItemId] = useState(ONE_OFF)
  const [description, setDescription] = useState('')
  const [amount, setAmount] = useState('')
  const [edits, setEdits] = useState<Record<string, string>>({})
  const [amountChecked, setAmountChecked] = useState(false)

  if (!term) return <p className="text-sm text-muted-foreground">{t('app.fees.studentCharges.setTermHint')}</p>

  const totals = chargeTotals(ledger.fees)
  const chosen = items.find((item) => String(item.id) === itemId)
  const amountProblem = amountChecked ? chargeAmountProblem(chargeAmount(amount, chosen?.amount)) : null

  const add = (event: FormEvent) => {
    event.preventDefault()
    const schoolId = profile?.school_id
    if (!schoolId || !termId) return
    const text = chosen ? String(chosen.name ?? '') : description.trim()
    if (!text) return
    setAmountChecked(true)
    if (chargeAmountProblem(chargeAmount(amount, chosen?.amount))) return
    const values = {
      school_id: schoolId,
      student_id: studentId,
      term_id: termId,
      fee_item_id: chosen ? String(chosen.id) : null,
      description: text,
      amount_due: chargeAmount(amount, chosen?.amount),
    }
    void once.submit(async () => {
      await save.mutateAsync({ newId: once.newId(), values })
      setItemId(ONE_OFF)
      setDescription('')
      setAmount('')
      setAmountChecked(false)
      toast.success(t('app.fees.studentCharges.added'))
    })
  }

  const saveDiscount = (charge: DataRecord) => {
    const id = String(charge.id)
    const pending = edits[id]
    if (pending === undefined) return
    const discount = validDiscount(pending, charge.amount_due)
    if (discount === null) {
      toast.error(t('app.fees.studentCharges.invalidDiscount'))
      return
    }
    save.mutate(
      { id, values: { discount_amount: discount } },
      {
        onSuccess: () => {
          setEdits(({ [id]: _done, ...rest }) => rest)
          toast.success(t('app.fees.studentCharges.discountUpdated'))
        },
        onError: (error) => toast.error(errorText(error)),
      },
    )
  }

  return (
    <Card data-testid="student-charges-card">
      <CardHeader>
        <CardTitle>{t('app.fees.studentCharges.title', { term: String(term.name ?? '') })}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-6">
        <FigureRow
          figures={[
            { label: t('app.fees.studentCharges.totalBilled'), value: formatMoney(totals.billed) },
            { label: t('app.fees.studentCharges.discounts'), value: formatMoney(totals.discounts) },
            { label: t('app.fees.studentCharges.amountOwed'), value: formatMoney(totals.owed) },
          ]}
        />
        {ledger.fees.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.fees.studentCharges.empty')}</p>
        ) : (
          <Table>
            <TableHeader>
              <TableRow>
                <TableHead>{t('app.fees.studentCharges.table.charge')}</TableHead>
                <TableHead className="text-right">{t('app.fees.studentCharges.table.amountDue')}</TableHead>
                <TableHead className="text-right">{t('app.fees.studentCharges.table.discount')}</TableHead>
                <TableHead className="text-right">{t('app.fees.studentCharges.table.net')}</TableHead>
                <TableHead className="text-right">{t('app.fees.studentCharges.table.actions')}</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {ledger.fees.map((charge) => {
                const id = String(charge.id)
                const category = (charge.fee_items as { category?: string } | null)?.category
                return (
                  <TableRow key={id}>
                    <TableCell>
                      {chargeLabel(charge, t('app.fees.studentCharges.charge'))}{' '}
                      {category ? <Badge variant="secondary">{category}</Badge> : null}
                    </TableCell>
                    <TableCell className="text-right tabular-nums">
                      {formatMoney(amountOf(charge.amount_due))}
                    </TableCell>
                    <TableCell className="text-right">
                      <Input
                        type="number"
                        step="1"
                        min="0"
                        aria-label={t('app.fees.studentCharges.table.discount')}
                        className="ml-auto w-28 text-right"
                        value={edits[id] ?? String(amountOf(charge.discount_amount))}
                        onChange={(e) => setEdits({ ...edits, [id]: e.target.value })}
                        onBlur={() => saveDiscount(charge)}
                      />
                    </TableCell>
                    <TableCell className="text-right tabular-nums">{formatMoney(netFee(charge))}</TableCell>
                    <TableCell className="text-right">
                      <DeleteButton
                        label={t('app.fees.studentCharges.removeAria')}
                        confirm={{
                          title: t('common.confirm.title', {
                            name: chargeLabel(charge, t('app.fees.studentCharges.charge')),
                          }),
                          body: t('common.confirm.charge'),
                        }}
                        onDelete={() => remove.mutateAsync(id)}
                      />
                    </TableCell>
                  </TableRow>
                )
              })}
            </TableBody>
          </Table>
        )}
        <form onSubmit={add} noValidate className="grid gap-3 md:grid-cols-4 md:items-end">
          <ChoiceField
            id="charge-fee-item"
            label={t('app.fees.studentCharges.feeItem')}
            value={itemId}
            onChange={setItemId}
            choices={[
              { value: ONE_OFF, label: t('app.fees.studentCharges.oneOffCharge') },
              ...items.map((item) => ({
                value: String(item.id),
                label: `${String(item.name ?? '')} — ${formatMoney(amountOf(item.amount))}`,
              })),
            ]}
          />
          <TextField
            id="charge-description"
            label={t('app.fees.studentCharges.description')}
            value={description}
            disabled={itemId !== ONE_OFF}
            placeholder={t('app.fees.studentCharges.descriptionPlaceholder')}
            onChange={setDescription}
          />
          <TextField
            id="charge-amount"
            label={t('app.fees.studentCharges.amount')}
            type="number"
            step="1"
            min="1"
            value={amount}
            error={amountProblem ? t(`app.fees.amountRules.${amountProblem}`) : null}
            onChange={setAmount}
          />
          <Button type="submit" disabled={once.pending}>
            {t('app.fees.studentCharges.addCharge')}
          </Button>
        </form>
      </CardContent>
    </Card>
  )
}
