import { useTranslation } from 'react-i18next'
import { formatMoney } from '../../data/values/format'
import { Button } from '../../ui/button'
import { ChoiceField, TextField } from '../../ui/form-field'
import { ONE_OFF } from './fee-forms'
import { amountOf } from './fee-math'
import type { StudentCharges } from './use-student-charges'

/** Adds a charge to the student: one of the school's fee items, or a one-off with its own text. */
export function StudentChargeForm({ ledger }: { ledger: StudentCharges }) {
  const { t } = useTranslation()
  const { form, setField } = ledger
  return (
    <form onSubmit={ledger.add} noValidate className="grid gap-3 md:grid-cols-4 md:items-end">
      <ChoiceField
        id="charge-fee-item"
        label={t('app.fees.studentCharges.feeItem')}
        value={form.itemId}
        onChange={(value) => setField('itemId', value)}
        choices={[
          { value: ONE_OFF, label: t('app.fees.studentCharges.oneOffCharge') },
          ...ledger.items.map((item) => ({
            value: item.id,
            label: `${item.name} — ${formatMoney(amountOf(item.amount))}`,
          })),
        ]}
      />
      <TextField
        id="charge-description"
        label={t('app.fees.studentCharges.description')}
        value={form.description}
        disabled={form.itemId !== ONE_OFF}
        placeholder={t('app.fees.studentCharges.descriptionPlaceholder')}
        onChange={(value) => setField('description', value)}
      />
      <TextField
        id="charge-amount"
        label={t('app.fees.studentCharges.amount')}
        type="number"
        step="1"
        min="1"
        value={form.amount}
        error={ledger.amountProblem ? t(`app.fees.amountRules.${ledger.amountProblem}`) : null}
        onChange={(value) => setField('amount', value)}
      />
      <Button type="submit" disabled={ledger.adding}>
        {t('app.fees.studentCharges.addCharge')}
      </Button>
    </form>
  )
}
