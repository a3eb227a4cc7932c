import { useState, type FormEvent } from 'react'
import { useQueryClient } from '@tanstack/react-query'
import { useTranslation } from 'react-i18next'
import { errorText } from '../../core/error-text'
import { useClasses, useCurrentTerm } from '../../data/hooks/core-queries'
import { useTableDelete, useTableSave } from '../../data/hooks/table-hooks'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { billFeeItem } from './billing'
import { EMPTY_FEE_ITEM, feeItemValues } from './fee-forms'
import { feeItemAmountProblem } from './fee-math'
import type { FeeItemRow } from './finance-rows'
import { useFeeItems, useTerms } from './finance-queries'

/** The school's fee items, the form that adds one, and billing an item to its students. */
export function useFeeStructure(schoolId: string | null) {
  const { t } = useTranslation()
  const queryClient = useQueryClient()
  const { data: items = [] } = useFeeItems()
  const { data: classes = [] } = useClasses()
  const { data: terms = [] } = useTerms()
  const currentTerm = useCurrentTerm()
  const save = useTableSave('fee_items')
  const once = useSubmitOnce()
  const remove = useTableDelete('fee_items')
  const [form, setForm] = useState(EMPTY_FEE_ITEM)
  const [billingId, setBillingId] = useState<string | null>(null)
  const [amountChecked, setAmountChecked] = useState(false)

  const add = (event: FormEvent) => {
    event.preventDefault()
    const values = feeItemValues(form, schoolId, currentTerm?.id ?? null)
    if (!values) return
    setAmountChecked(true)
    if (feeItemAmountProblem(form.amount)) return
    void once.submit(async () => {
      await save.mutateAsync({ newId: once.newId(), values })
      setForm(EMPTY_FEE_ITEM)
      setAmountChecked(false)
      toast.success(t('app.fees.structure.added'))
    })
  }

  const bill = async (item: FeeItemRow) => {
    if (!schoolId) return
    setBillingId(item.id)
    // A second click while the item bills (a double click) leaves the button to the run under way.
    let ownsButton = true
    try {
      const outcome = await billFeeItem(item, schoolId, currentTerm ? currentTerm.id : null)
      if (outcome.kind === 'busy') ownsButton = false
      else if (outcome.kind === 'no-term') toast.error(t('app.fees.structure.noTerm'))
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
      if (ownsButton) setBillingId(null)
    }
  }

  return {
    items,
    classes,
    terms,
    form,
    setForm,
    amountProblem: amountChecked ? feeItemAmountProblem(form.amount) : null,
    add,
    adding: once.pending,
    bill,
    billingId,
    remove: (id: string) => remove.mutateAsync(id),
    removing: remove.isPending,
  }
}

export type FeeStructure = ReturnType<typeof useFeeStructure>
