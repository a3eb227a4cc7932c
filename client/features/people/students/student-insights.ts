import type { DataRecord } from '../../../data/store/mirror-query'
import { wholePercent } from '../../../data/values/rounding'
import { tallyStatus } from '../../academics/attendance-counts'
import type { StatusCount } from '../../assessment/attendance/attendance-model'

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

export interface InsightSources {
  /** Each student's attendance records counted by status. */
  attendance: readonly (StatusCount & { student_id?: unknown })[]
  fees: readonly DataRecord[]
  payments: readonly DataRecord[]
  enrollments: readonly DataRecord[]
}

const toNumber = (value: unknown) => {
  const n = Number(value ?? 0)
  return Number.isFinite(n) ? n : 0
}

/** A term charge's net amount: what is due less the discount, never below 0. */
function netCharge(fee: DataRecord): number {
  return Math.max(toNumber(fee.amount_due) - toNumber(fee.discount_amount), 0)
}

/**
 * Per-student attendance, term-ledger balance and classes. Payments made against an
 * invoice belong to the invoice ledger and are left out, so they never settle term charges.
 */
export function buildStudentInsights({ attendance, fees, payments, enrollments }: InsightSources): InsightMap {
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
  for (const row of attendance) tallyStatus(entry(row.student_id), row)
  for (const fee of fees) entry(fee.student_id).billed += netCharge(fee)
  for (const payment of payments) {
    if (payment.invoice_id) continue
    entry(payment.student_id).paid += toNumber(payment.amount)
  }
  for (const enrolment of enrollments) {
    const name = (enrolment.classes as { name?: unknown } | null | undefined)?.name
    const insight = entry(enrolment.student_id)
    if (typeof name === 'string' && name) insight.classes.push(name)
  }
  for (const insight of map.values()) {
    insight.attendanceRate = wholePercent(insight.present, insight.records)
    insight.balance = insight.billed - insight.paid
  }
  return map
}
