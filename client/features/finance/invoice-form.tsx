import { memo, useCallback } from 'react'
import { useTranslation } from 'react-i18next'
import { formatMoney } from '../../data/values/format'
import { Button } from '../../ui/button'
import { ChoiceField, TextField } from '../../ui/form-field'
import type { ChoiceFieldProps } from '../../ui/form-field'
import { amountOf } from './fee-math'
import type { InvoicesTabState } from './use-invoices-tab'

/** Issues an invoice to a student for one of the school's fee items. */
export function InvoiceForm({ tab }: { tab: InvoicesTabState }) {
  const { t } = useTranslation()
  const { form, setField } = tab
  const chooseStudent = useCallback((value: string) => setField('studentId', value), [setField])
  return (
    <form onSubmit={(e) => void tab.issue(e)} className="grid gap-3 md:grid-cols-4 md:items-end">
      <StudentPicker
        id="invoice-student"
        label={t('app.finance.invoices.student')}
        value={form.studentId}
        onChange={chooseStudent}
        placeholder={t('app.finance.invoices.selectStudent')}
        choices={tab.studentChoices}
      />
      <ChoiceField
        id="invoice-fee-item"
        label={t('app.finance.invoices.feeItem')}
        value={form.itemId}
        onChange={(value) => setField('itemId', value)}
        placeholder={t('app.finance.invoices.selectFee')}
        choices={tab.items.map((item) => ({
          value: item.id,
          label: `${item.name} — ${formatMoney(amountOf(item.amount))}`,
        }))}
      />
      <TextField
        id="invoice-due-date"
        label={t('app.finance.invoices.dueDate')}
        type="date"
        value={form.dueDate}
        onChange={(value) => setField('dueDate', value)}
      />
      <Button type="submit" disabled={tab.issuing}>
        {t('app.finance.invoices.issue')}
      </Button>
    </form>
  )
}

// A school's every student is a long list: drawn again only when its own props change.
const StudentPicker = memo(function StudentPicker(props: ChoiceFieldProps) {
  return <ChoiceField {...props} />
})
