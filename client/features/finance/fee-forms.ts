// The rows the fee item, charge and invoice forms write, from what was typed and chosen.
import type { Insert, Row } from '../../data/schema/database'
import { amountOf, chargeAmount, parseAmount } from './fee-math'
import type { StoredAmount } from './fee-math'

/** What the charge and invoice forms read of a chosen fee item. */
export type ChosenItem = Pick<Row<'fee_items'>, 'id' | 'name'> & { amount?: StoredAmount }

/** Choice values that stand for "every class" and "the current term" in the fee item form. */
export const EVERY_CLASS = '__every'
export const CURRENT_TERM = '__current'

export interface FeeItemForm {
  name: string
  category: string
  amount: string
  classId: string
  termId: string
}

export const EMPTY_FEE_ITEM: FeeItemForm = {
  name: '',
  category: 'tuition',
  amount: '',
  classId: EVERY_CLASS,
  termId: CURRENT_TERM,
}

/** The fee item to save, or null until the school is known and the item is named; the amount is checked apart. */
export function feeItemValues(
  form: FeeItemForm,
  schoolId: string | null,
  currentTermId: string | null,
): Insert<'fee_items'> | null {
  const name = form.name.trim()
  if (!schoolId || !name) return null
  return {
    school_id: schoolId,
    name,
    category: form.category,
    amount: parseAmount(form.amount) ?? 0,
    class_id: form.classId === EVERY_CLASS ? null : form.classId,
    term_id: form.termId === CURRENT_TERM ? currentTermId : form.termId,
  }
}

/** The fee item form's choice for a one-off charge with its own description. */
export const ONE_OFF = 'custom'

export interface ChargeForm {
  itemId: string
  description: string
  amount: string
}

export const EMPTY_CHARGE: ChargeForm = { itemId: ONE_OFF, description: '', amount: '' }

export interface ChargeTarget {
  schoolId: string | null | undefined
  studentId: string
  termId: string | null
}

/**
 * The student's charge to save, or null until the school and term are known and the charge has a text:
 * a chosen fee item gives its name, a one-off charge its typed description. The amount is checked apart.
 */
export function chargeValues(
  form: ChargeForm,
  chosen: ChosenItem | undefined,
  target: ChargeTarget,
): Insert<'student_fees'> | null {
  const { schoolId, studentId, termId } = target
  if (!schoolId || !termId) return null
  const text = chosen ? chosen.name : form.description.trim()
  if (!text) return null
  return {
    school_id: schoolId,
    student_id: studentId,
    term_id: termId,
    fee_item_id: chosen ? chosen.id : null,
    description: text,
    amount_due: chargeAmount(form.amount, chosen?.amount),
  }
}

export interface InvoiceForm {
  studentId: string
  itemId: string
  dueDate: string
}

export const EMPTY_INVOICE: InvoiceForm = { studentId: '', itemId: '', dueDate: '' }

/**
 * The invoice and its single line for the chosen fee item, or null until the school, student and item
 * are known. The line's invoice id is filled in once the invoice is saved.
 */
export function invoiceRows(
  form: InvoiceForm,
  items: readonly ChosenItem[],
  schoolId: string | null,
  issuedAt: string,
): { invoice: Insert<'invoices'>; line: Omit<Insert<'invoice_items'>, 'invoice_id'> } | null {
  const item = items.find((candidate) => candidate.id === form.itemId)
  if (!schoolId || !form.studentId || !item) return null
  const amount = amountOf(item.amount)
  return {
    // The reference is issued by the backend; the time is set here so offline lists order at once.
    invoice: {
      school_id: schoolId,
      student_id: form.studentId,
      total: amount,
      due_date: form.dueDate || null,
      issued_at: issuedAt,
    },
    line: { school_id: schoolId, fee_item_id: item.id, description: item.name, amount },
  }
}
