// Pure figures of the home pages, kept out of the components so they can be tested alone.
import type { Row } from '../../data/schema/database'
import { todayLocal } from '../../data/values/local-date'
import { wholePercent } from '../../data/values/rounding'
import { amountOf, sumPaid, totalNet } from '../finance/fee-math'
import { invoicePayments, isInvoicePayment } from '../finance/ledger-figures'
import type { StatusCount } from '../assessment/attendance/attendance-model'

/** The school's two ledgers in four sums (see `feeSums` for their definition over the records). */
export interface FeeSums {
  invoiced: number
  invoiceCollected: number
  /** Term charges, each net of its discount and at least 0. */
  termBilled: number
  /** Term payments made on no invoice. */
  termCollected: number
}

export const NO_FEES: FeeSums = { invoiced: 0, invoiceCollected: 0, termBilled: 0, termCollected: 0 }

const isTermPayment = (payment: Pick<Row<'payments'>, 'term_id'>) =>
  payment.term_id !== null && payment.term_id !== undefined && payment.term_id !== ''

/** The four sums over the records themselves: invoices, term charges (`student_fees`) and payments. */
export function feeSums(
  invoices: readonly Pick<Row<'invoices'>, 'total'>[],
  charges: readonly Pick<Row<'student_fees'>, 'amount_due' | 'discount_amount'>[],
  payments: readonly Pick<Row<'payments'>, 'amount' | 'invoice_id' | 'term_id'>[],
): FeeSums {
  return {
    invoiced: invoices.reduce((sum, invoice) => sum + amountOf(invoice.total), 0),
    invoiceCollected: sumPaid(invoicePayments(payments)),
    termBilled: totalNet(charges),
    termCollected: sumPaid(payments.filter((payment) => !isInvoicePayment(payment) && isTermPayment(payment))),
  }
}

export interface AdminFigureInput {
  /** Today's attendance records counted by status (read for `todayLocal(now)`). */
  todayCounts: readonly StatusCount[]
  fees: FeeSums
  now: Date
}

export interface AdminFigures {
  today: string
  markedToday: number
  attendanceRate: number | null
  collected: number
  outstanding: number
  collectionRate: number | null
}

/**
 * Today's attendance and the school's fee collection. Each ledger is settled on its own
 * (invoices against invoice payments, term charges against term payments), so an
 * overpaid ledger never hides what the other still owes.
 */
export function adminFigures({ todayCounts, fees, now }: AdminFigureInput): AdminFigures {
  const today = todayLocal(now)
  const count = (row: StatusCount) => Number(row.count) || 0
  const marked = todayCounts.reduce((sum, row) => sum + count(row), 0)
  const present = todayCounts.reduce((sum, row) => sum + (row.status === 'present' ? count(row) : 0), 0)

  const collected = fees.invoiceCollected + fees.termCollected
  const outstanding =
    Math.max(fees.invoiced - fees.invoiceCollected, 0) + Math.max(fees.termBilled - fees.termCollected, 0)
  return {
    today,
    markedToday: marked,
    attendanceRate: wholePercent(present, marked),
    collected,
    outstanding,
    collectionRate: wholePercent(collected, collected + outstanding),
  }
}

/** The rows counted by a grouped count, over all its groups; undefined until it is read. */
export function totalCount(groups: readonly { count: number }[] | undefined): number | undefined {
  return groups?.reduce((sum, group) => sum + (Number(group.count) || 0), 0)
}

export interface WeekSlot {
  class_id?: string | null
  teacher_id?: string | null
  day_of_week?: number | null
}

/** Monday first, Sunday last. */
export const WEEK_ORDER = [1, 2, 3, 4, 5, 6, 0] as const

/**
 * The teacher's week: only the periods the teacher takes (a period without its own
 * teacher counts when its class is one of the teacher's), grouped by weekday from
 * Monday to Sunday, each day keeping the slots' order. Inside the desktop shell the
 * mirror holds the whole school's periods, so this filter is what keeps the week private.
 */
export function teacherWeek<S extends WeekSlot>(
  slots: readonly S[],
  teacherId: string,
  classIds: ReadonlySet<string>,
): { day: number; slots: S[] }[] {
  const mine = slots.filter((slot) =>
    slot.teacher_id ? slot.teacher_id === teacherId : Boolean(slot.class_id && classIds.has(slot.class_id)),
  )
  return WEEK_ORDER.map((day) => ({ day, slots: mine.filter((slot) => slot.day_of_week === day) })).filter(
    (entry) => entry.slots.length > 0,
  )
}

/** The parent's selected child: the first link's child once the list is known, then kept whatever the list does. */
export function selectedChild(
  current: string | null,
  links: readonly { student_id: string }[] | undefined,
): string | null {
  return current ?? links?.[0]?.student_id ?? null
}

/** What the invite-code field holds: upper case as typed. */
export const normaliseInviteCode = (typed: string) => typed.toUpperCase()

/** The code sent to the server, or null while it is too short to be one. */
export function submittableCode(typed: string): string | null {
  const code = typed.trim().toUpperCase()
  return code.length >= 6 ? code : null
}
