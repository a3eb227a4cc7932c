import { useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { errorText } from '../../core/error-text'
import { useCurrentTerm } from '../../data/hooks/core-queries'
import { useProfile } from '../../data/hooks/profile'
import type { Update } from '../../data/schema/database'
import { useTableDelete, useTableSave } from '../../data/hooks/table-hooks'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { EMPTY_CHARGE, chargeValues, type ChargeForm } from './fee-forms'
import { chargeAmount, chargeAmountProblem, chargeTotals, validDiscount } from './fee-math'
import { useFeeItems, useStudentLedger } from './finance-queries'
import type { StudentLedger } from './finance-queries'

/** One student's charges this term: the list, discounts typed per charge, and a new charge. */
export function useStudentCharges(studentId: string) {
  const { t } = useTranslation()
  const term = useCurrentTerm()
  const { data: profile } = useProfile()
  const termId = term ? term.id : null
  const ledger = useStudentLedger(studentId, termId)
  const { data: items = [] } = useFeeItems()
  const save = useTableSave('student_fees')
  const once = useSubmitOnce()
  const remove = useTableDelete('student_fees')
  const [form, setForm] = useState<ChargeForm>(EMPTY_CHARGE)
  const [edits, setEdits] = useState<Record<string, string>>({})
  const [amountChecked, setAmountChecked] = useState(false)

  const chosen = items.find((item) => item.id === form.itemId)
  const amountProblem = amountChecked ? chargeAmountProblem(chargeAmount(form.amount, chosen?.amount)) : null

  const add = (event: FormEvent) => {
    event.preventDefault()
    const values = chargeValues(form, chosen, { schoolId: profile?.school_id, studentId, termId })
    if (!values) return
    setAmountChecked(true)
    if (chargeAmountProblem(chargeAmount(form.amount, chosen?.amount))) return
    void once.submit(async () => {
      await save.mutateAsync({ newId: once.newId(), values })
      setForm(EMPTY_CHARGE)
      setAmountChecked(false)
      toast.success(t('app.fees.studentCharges.added'))
    })
  }

  const saveDiscount = (charge: StudentLedger['fees'][number]) => {
    const id = charge.id
    const pending = edits[id]
    if (pending === undefined) return
    const discount = validDiscount(pending, charge.amount_due)
    if (discount === null) {
      toast.error(t('app.fees.studentCharges.invalidDiscount'))
      return
    }
    const values: Update<'student_fees'> = { discount_amount: discount }
    save.mutate(
      { id, values },
      {
        onSuccess: () => {
          setEdits(({ [id]: _done, ...rest }) => rest)
          toast.success(t('app.fees.studentCharges.discountUpdated'))
        },
        onError: (error) => toast.error(errorText(error)),
      },
    )
  }

  return {
    term,
    charges: ledger.fees,
    totals: chargeTotals(ledger.fees),
    items,
    form,
    setField: (field: keyof ChargeForm, value: string) => setForm((now) => ({ ...now, [field]: value })),
    amountProblem,
    add,
    adding: once.pending,
    edits,
    editDiscount: (id: string, text: string) => setEdits({ ...edits, [id]: text }),
    saveDiscount,
    remove: (id: string) => remove.mutateAsync(id),
  }
}

export type StudentCharges = ReturnType<typeof useStudentCharges>
