import { wholePercent } from '../../../data/values/rounding'
import type { Row } from '../../../data/schema/database'
import type { StudentAttendance, StudentClasses } from './student-figures'

export interface StudentInsight {
  attendanceRate: number | null
  present: number
  records: number
  billed: number
  paid: number
  balance: number
  classes: string[]
}

export type InsightMap = Map<string, StudentInsight>

/** An amount as stored; older rows may hold it as numeric text, read as 0 when it is not a number. */
type Amount = number | string | null | undefined

export interface InsightSources {
  /** Each student's attendance records, and those present or late. */
  attendance: readonly StudentAttendance[]
  /** Each student's term-ledger sums (see `studentBalances`). */
  balances: readonly StudentBalance[]
  /** Each student's class names. */
  classes: readonly StudentClasses[]
}

/** A student's term charges (each net of its discount, at least 0) and payments on no invoice. */
export interface StudentBalance {
  student_id: string
  billed: Amount
  paid: Amount
}

type ChargeRow = Pick<Row<'student_fees'>, 'student_id'> & { amount_due?: Amount; discount_amount?: Amount }
type PaymentRow = Pick<Row<'payments'>, 'student_id'> & { amount?: Amount; invoice_id?: string | null }

const toNumber = (value: Amount) => {
  const n = Number(value ?? 0)
  return Number.isFinite(n) ? n : 0
}

/** A term charge's net amount: what is due less the discount, never below 0. */
function netCharge(fee: ChargeRow): number {
  return Math.max(toNumber(fee.amount_due) - toNumber(fee.discount_amount), 0)
}

/**
 * Each student's term-ledger sums over the records themselves. Payments made against an invoice
 * belong to the invoice ledger and are left out, so they never settle term charges.
 */
export function studentBalances(fees: readonly ChargeRow[], payments: readonly PaymentRow[]): StudentBalance[] {
  const sums = new Map<string, { student_id: string; billed: number; paid: number }>()
  const entry = (key: string) => {
    const sum = sums.get(key) ?? { student_id: key, billed: 0, paid: 0 }
    sums.set(key, sum)
    return sum
  }
  for (const fee of fees) entry(fee.student_id).billed += netCharge(fee)
  for (const payment of payments) if (!payment.invoice_id) entry(payment.student_id).paid += toNumber(payment.amount)
  return [...sums.values()]
}

/** Per-student attendance, term-ledger balance and classes. */
export function buildStudentInsights({ attendance, balances, classes }: InsightSources): InsightMap {
  const map: InsightMap = new Map()
  const entry = (id: unknown) => {
    const key = String(id)
    let insight = map.get(key)
    if (!insight) {
      insight = { attendanceRate: null, present: 0, records: 0, billed: 0, paid: 0, balance: 0, classes: [] }
      map.set(key, insight)
    }
    return insight
  }
  for (const row of attendance) {
    const insight = entry(row.student_id)
    insight.records += Number(row.records) || 0
    insight.present += Number(row.attended) || 0
  }
  for (const balance of balances) {
    const insight = entry(balance.student_id)
    insight.billed += toNumber(balance.billed)
    insight.paid += toNumber(balance.paid)
  }
  for (const row of classes) entry(row.student_id).classes.push(...row.classes.filter(Boolean))
  for (const insight of map.values()) {
    insight.attendanceRate = wholePercent(insight.present, insight.records)
    insight.balance = insight.billed - insight.paid
  }
  return map
}
