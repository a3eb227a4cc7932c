// The term ledger's arithmetic: charges (net of their discount) against payments.
import { formatDay } from '../../data/values/format'
import type { Row } from '../../data/schema/database'

/** An amount as a record holds it; amountOf also reads numeric text and blanks, so callers holding those need no conversion. */
export type StoredAmount = number | string | null | undefined

export interface Charge {
  amount_due?: StoredAmount
  discount_amount?: StoredAmount
}

export type PaymentLike = Partial<Pick<Row<'payments'>, 'id' | 'paid_at' | 'created_at'>> & { amount?: StoredAmount }

/** A stored amount as a number: absent, null, empty or not a number reads as 0. */
export function amountOf(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0
  const n = Number(value)
  return Number.isFinite(n) ? n : 0
}

export function netFee(charge: Charge): number {
  return Math.max(amountOf(charge.amount_due) - amountOf(charge.discount_amount), 0)
}

export function totalNet(charges: readonly Charge[]): number {
  return charges.reduce((sum, charge) => sum + netFee(charge), 0)
}

export function sumPaid(payments: readonly PaymentLike[]): number {
  return payments.reduce((sum, payment) => sum + amountOf(payment.amount), 0)
}

function millis(value: unknown): number | null {
  if (typeof value !== 'string' || value === '') return null
  const time = Date.parse(value)
  return Number.isNaN(time) ? null : time
}

/** When a payment was made: `paid_at`, else `created_at`, else 0. */
export function paymentTime(payment: PaymentLike): number {
  return millis(payment.paid_at) ?? millis(payment.created_at) ?? 0
}

/** A payment's time as a locale date, or a dash when it has none. */
export function paymentDate(payment: PaymentLike, language: string): string {
  const time = paymentTime(payment)
  return time ? formatDay(new Date(time), language) : '—'
}

/** Earliest first; equal times keep their order (Array.prototype.sort is stable). */
export function sortByPaymentTime<P extends PaymentLike>(payments: readonly P[]): P[] {
  return [...payments].sort((a, b) => paymentTime(a) - paymentTime(b))
}

/** Totals of one student's charges card. "Amount owed" is the sum of net fees, so a discount never reaches past its own charge. */
export function chargeTotals(charges: readonly Charge[]) {
  const billed = charges.reduce((sum, charge) => sum + amountOf(charge.amount_due), 0)
  const discounts = charges.reduce(
    (sum, charge) => sum + Math.min(Math.max(amountOf(charge.discount_amount), 0), amountOf(charge.amount_due)),
    0,
  )
  return { billed, discounts, owed: totalNet(charges) }
}

/** A typed number, or null when the text is empty or not a finite number. */
export function parseAmount(text: string): number | null {
  if (text.trim() === '') return null
  const n = Number(text)
  return Number.isFinite(n) ? n : null
}

/** A payment amount must be a number above 0. */
export function validPaymentAmount(text: string): number | null {
  const n = parseAmount(text)
  return n !== null && n > 0 ? n : null
}

/** A discount is a whole amount between 0 and the charge's amount due; empty means 0. */
export function validDiscount(text: string, amountDue: StoredAmount): number | null {
  const n = text.trim() === '' ? 0 : parseAmount(text)
  return n !== null && Number.isInteger(n) && n >= 0 && n <= amountOf(amountDue) ? n : null
}

/** Why an amount cannot be stored: XAF has no fractions, and a charge is never 0 or a credit. */
export type AmountProblem = 'whole' | 'notNegative' | 'positive'

/** A fee item's typed amount: empty or not a number stores 0; otherwise a whole number, 0 or more. */
export function feeItemAmountProblem(text: string): AmountProblem | null {
  const n = parseAmount(text)
  if (n === null) return null
  if (n < 0) return 'notNegative'
  return Number.isInteger(n) ? null : 'whole'
}

/** A charge's amount as it would be written (see chargeAmount): a whole number above 0. */
export function chargeAmountProblem(amount: number): AmountProblem | null {
  if (!(amount > 0)) return 'positive'
  return Number.isInteger(amount) ? null : 'whole'
}

/** A charge's amount: a typed non-zero number, else the fee item's amount, else 0. */
export function chargeAmount(typed: string, itemAmount: StoredAmount): number {
  const n = parseAmount(typed)
  if (n !== null && n !== 0) return n
  return amountOf(itemAmount)
}

/** The chosen local calendar day at 12:00 local time, as a UTC timestamp: the day reads the same in nearby zones. */
export function noonLocalIso(day: string): string | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day)
  if (!match) return null
  const date = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]), 12, 0, 0, 0)
  return Number.isNaN(date.getTime()) ? null : date.toISOString()
}

/** A charge's own text, else its fee item's name, else the fallback. */
export function chargeLabel(
  charge: Pick<Row<'student_fees'>, 'description'> & { fee_items?: Pick<Row<'fee_items'>, 'name'> | null },
  fallback: string,
): string {
  return charge.description || charge.fee_items?.name || fallback
}

export interface OutstandingRow {
  studentId: string
  name: string
  grade: string | null
  billed: number
  paid: number
  balance: number
}

/** The names (and level) a ledger row embeds of its student. */
export type StudentEmbed = Partial<Pick<Row<'students'>, 'first_name' | 'last_name' | 'grade_level'>>

export type OutstandingCharge = Charge & Pick<Row<'student_fees'>, 'student_id'> & { students?: StudentEmbed | null }
export type StudentPayment = Pick<Row<'payments'>, 'student_id'> & { amount?: StoredAmount }

export function studentName(student: StudentEmbed | null | undefined, fallback = 'Student'): string {
  const name = `${student?.first_name ?? ''} ${student?.last_name ?? ''}`.trim()
  return name || fallback
}

/**
 * Per-student balances of a term: a student's first charge opens the row, payments of
 * students without a charge are ignored, largest balance first (ties keep first-seen order).
 */
export function foldOutstanding(
  charges: readonly OutstandingCharge[],
  payments: readonly StudentPayment[],
): OutstandingRow[] {
  const rows = new Map<string, OutstandingRow>()
  for (const charge of charges) {
    const studentId = charge.student_id
    let row = rows.get(studentId)
    if (!row) {
      const student = charge.students
      row = {
        studentId,
        name: studentName(student),
        grade: student?.grade_level ?? null,
        billed: 0,
        paid: 0,
        balance: 0,
      }
      rows.set(studentId, row)
    }
    row.billed += netFee(charge)
  }
  for (const payment of payments) {
    const row = rows.get(payment.student_id)
    if (row) row.paid += amountOf(payment.amount)
  }
  const list = [...rows.values()]
  for (const row of list) row.balance = row.billed - row.paid
  return list.sort((a, b) => b.balance - a.balance)
}

/** Term-ledger payment methods and their fixed English labels. */
export const PAYMENT_METHODS = ['cash', 'bank_transfer', 'cheque', 'other'] as const
export type PaymentMethod = (typeof PAYMENT_METHODS)[number]
export const PAYMENT_METHOD_LABELS: Record<PaymentMethod, string> = {
  cash: 'Cash',
  bank_transfer: 'Bank transfer',
  cheque: 'Cheque',
  other: 'Other',
}

/** The term-ledger label, else the stored text (invoice-ledger methods are shown as stored). */
export function methodLabel(method: string | null | undefined): string {
  const text = method ?? ''
  return (PAYMENT_METHOD_LABELS as Record<string, string>)[text] ?? text
}

/** Invoice-ledger methods, stored and shown exactly as written. */
export const INVOICE_PAYMENT_METHODS = ['cash', 'bank transfer', 'mobile money', 'cheque', 'card'] as const

/** Fee categories in the fee structure card's order; the finance page offers them in another. */
export const FEE_CATEGORIES = ['tuition', 'registration', 'exam', 'uniform', 'books', 'transport', 'other'] as const
export const FINANCE_FEE_CATEGORIES = [
  'tuition',
  'registration',
  'uniform',
  'books',
  'transport',
  'exam',
  'other',
] as const
