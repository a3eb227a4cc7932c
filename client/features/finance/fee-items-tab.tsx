import { useState } from 'react'
import type { FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { useClasses } from '../../data/hooks/core-queries'
import { formatMoney } from '../../data/values/format'
import type { Insert } from '../../data/schema/database'
import { useTableDelete, useTableSave } from '../../data/hooks/table-hooks'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { EmptyState } from '../../ui/empty-state'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { FINANCE_FEE_CATEGORIES, amountOf, parseAmount } from './fee-math'
import { ChoiceField, TextField } from '../../ui/form-field'
import type { FeeItemRow } from './finance-rows'
import { DeleteButton } from './form-fields'

const ALL_CLASSES = '__all'

/** The finance page's fee items: added without a term, so they bill into the term current at billing time. */
export function FeeItemsTab({ schoolId, items }: { schoolId: string | null; items: FeeItemRow[] }) {
  const { t } = useTranslation()
  const { data: classes = [] } = useClasses()
  const save = useTableSave('fee_items')
  const once = useSubmitOnce()
  const remove = useTableDelete('fee_items')
  const [name, setName] = useState('')
  const [category, setCategory] = useState('tuition')
  const [amount, setAmount] = useState('')
  const [classId, setClassId] = useState(ALL_CLASSES)

  const add = (event: FormEvent) => {
    event.preventDefault()
    if (!schoolId || !name.trim()) return
    const values: Insert<'fee_items'> = {
      school_id: schoolId,
      name: name.trim(),
      category,
      amount: parseAmount(amount) ?? 0,
      class_id: classId === ALL_CLASSES ? null : classId,
    }
    void once.submit(async () => {
      await save.mutateAsync({ newId: once.newId(), values })
      setName('')
      setAmount('')
      toast.success(t('app.finance.feeItems.added'))
    })
  }

  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.finance.feeItems.title')}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-6">
        <form onSubmit={add} className="grid gap-3 md:grid-cols-5 md:items-end">
          <TextField
            id="finance-fee-name"
            label={t('app.finance.feeItems.name')}
            value={name}
            placeholder={t('app.finance.feeItems.namePlaceholder')}
            onChange={setName}
          />
          <ChoiceField
            id="finance-fee-category"
            label={t('app.finance.feeItems.category')}
            value={category}
            onChange={setCategory}
            choices={FINANCE_FEE_CATEGORIES.map((c) => ({ value: c, label: c }))}
          />
          <TextField
            id="finance-fee-amount"
            label={t('app.finance.feeItems.amount')}
            type="number"
            value={amount}
            onChange={setAmount}
          />
          <ChoiceField
            id="finance-fee-class"
            label={t('app.finance.feeItems.appliesTo')}
            value={classId}
            onChange={setClassId}
            choices={[
              { value: ALL_CLASSES, label: t('app.finance.feeItems.allClasses') },
              ...classes.map((c) => ({ value: c.id, label: c.name })),
            ]}
          />
          <Button type="submit" disabled={once.pending}>
            {t('app.finance.feeItems.add')}
          </Button>
        </form>
        {items.length === 0 ? (
          <EmptyState title={t('app.finance.feeItems.emptyTitle')} hint={t('app.finance.feeItems.emptyHint')} />
        ) : (
          <ul className="divide-y rounded-lg border">
            {items.map((item) => {
              const id = item.id
              const klass = item.classes
              return (
                <li key={id} className="flex items-center justify-between gap-4 px-4 py-3">
                  <div>
                    <p className="font-medium">
                      {item.name} <Badge variant="secondary">{item.category}</Badge>
                    </p>
                    <p className="text-xs text-muted-foreground">
                      {klass?.name ?? t('app.finance.feeItems.allClasses')}
                    </p>
                  </div>
                  <div className="flex items-center gap-2">
                    <span className="tabular-nums">{formatMoney(amountOf(item.amount))}</span>
                    <DeleteButton
                      label={t('app.fees.structure.deleteAria')}
                      confirm={{
                        title: t('common.confirm.title', { name: item.name }),
                        body: t('common.confirm.feeItem'),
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
