import { useTranslation } from 'react-i18next'
import { Button } from '../../ui/button'
import { ChoiceField, TextField } from '../../ui/form-field'
import { CURRENT_TERM, EVERY_CLASS } from './fee-forms'
import { FEE_CATEGORIES } from './fee-math'
import type { FeeStructure } from './use-fee-structure'

/** Names a new fee item, its category, amount, class and term. */
export function FeeItemForm({ structure }: { structure: FeeStructure }) {
  const { t } = useTranslation()
  const { form, setForm, amountProblem, classes, terms } = structure
  return (
    <form onSubmit={structure.add} noValidate className="grid gap-3 md:grid-cols-6 md:items-end">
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
          ...classes.map((c) => ({ value: c.id, label: c.name })),
        ]}
      />
      <ChoiceField
        id="fee-item-term"
        label={t('app.fees.structure.term')}
        value={form.termId}
        onChange={(termId) => setForm({ ...form, termId })}
        choices={[
          { value: CURRENT_TERM, label: t('app.fees.structure.currentTerm') },
          ...terms.map((term) => ({ value: term.id, label: term.name })),
        ]}
      />
      <Button type="submit" disabled={structure.adding} className="md:col-span-6 md:justify-self-end">
        {t('app.fees.structure.addAction')}
      </Button>
    </form>
  )
}
