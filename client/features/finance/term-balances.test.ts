// The fee figures summed by the mirror's SQL (the outstanding-fees rows, the dashboard's ledger sums)
// equal those folded from the records one by one.
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import * as store from '../../data/store/local-store'
import { createSqlServiceDouble } from '../../data/testing/sql-service-double'
import type { SqlServiceDouble } from '../../data/testing/sql-service-double'
import { feeSums } from '../home/home-figures'
import { studentBalances } from '../people/students/student-insights'
import { mirrorFeeSums, mirrorStudentBalances } from './fee-collection'
import { foldOutstanding } from './fee-math'
import { mirrorTermBalances, outstandingRows } from './term-balances'

const students = [
  { id: 's1', first_name: 'Ada', last_name: 'Obi', grade_level: 'Form 1' },
  { id: 's2', first_name: '', last_name: '', grade_level: null },
  { id: 's3', first_name: 'Ben', last_name: 'Tall', grade_level: 'Form 2' },
  { id: 's4', first_name: 'Cy', last_name: 'Low', grade_level: null },
  // s5 is charged but not in the mirror: its row reads as "Student".
]
// Ids in the order the charges were made; a discount above its charge, an empty discount, a
// charge in another term, and a student with only a charge of that other term.
const charges = [
  { id: 'f01', student_id: 's1', term_id: 't1', amount_due: 100, discount_amount: 0 },
  { id: 'f02', student_id: 's2', term_id: 't1', amount_due: 50, discount_amount: 10 },
  { id: 'f03', student_id: 's1', term_id: 't1', amount_due: 30, discount_amount: 50 },
  { id: 'f04', student_id: 's3', term_id: 't1', amount_due: 40, discount_amount: null },
  { id: 'f05', student_id: 's4', term_id: 't1', amount_due: 40 },
  { id: 'f06', student_id: 's5', term_id: 't1', amount_due: 25.5, discount_amount: 0.5 },
  { id: 'f07', student_id: 's1', term_id: 't2', amount_due: 999 },
  { id: 'f08', student_id: 's9', term_id: 't2', amount_due: 10 },
]
const invoices = [
  { id: 'i1', student_id: 's1', total: 60000 },
  { id: 'i2', student_id: 's2', total: '40000' },
  { id: 'i3', student_id: 's3', total: null },
]
const payments = [
  { id: 'p1', student_id: 's1', term_id: 't1', amount: 20 },
  { id: 'p2', student_id: 's3', term_id: 't1', amount: 70 },
  { id: 'p3', student_id: 's1', term_id: 't1', amount: 5 },
  { id: 'p4', student_id: 'nobody', term_id: 't1', amount: 999 },
  { id: 'p5', student_id: 's1', term_id: 't2', amount: 400 },
  { id: 'p6', student_id: 's4', term_id: 't1', amount: null },
  // Invoice payments (one also naming a term: it stays on its invoice) and one of neither ledger.
  { id: 'p7', student_id: 's1', invoice_id: 'i1', amount: 50000 },
  { id: 'p8', student_id: 's2', invoice_id: 'i2', term_id: 't1', amount: '15000' },
  { id: 'p9', student_id: 's2', invoice_id: '', term_id: '', amount: 7 },
]

let folder: string
let service: SqlServiceDouble

beforeAll(async () => {
  folder = mkdtempSync(join(tmpdir(), 'talvo-balances-'))
  service = createSqlServiceDouble(folder)
  store.setSqlOpener(service.open)
  store.bindLocalAccount('balances')
  for (const row of students) await store.localUpsert('students', row)
  for (const row of charges) await store.localUpsert('student_fees', row)
  for (const row of payments) await store.localUpsert('payments', row)
  for (const row of invoices) await store.localUpsert('invoices', row)
})

afterAll(() => {
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

/** What reading the term's charges (with their student) and payments and folding them gave. */
function folded(termId: string) {
  const inTerm = <R extends { term_id?: string }>(rows: readonly R[]) => rows.filter((row) => row.term_id === termId)
  return foldOutstanding(
    inTerm(charges).map((charge) => ({
      ...charge,
      students: students.find((s) => s.id === charge.student_id) ?? null,
    })),
    inTerm(payments),
  )
}

describe('term balances summed by the mirror', () => {
  it.each(['t1', 't2', 'no such term'])('equal the records folded one by one in term %s', async (termId) => {
    expect(outstandingRows(await mirrorTermBalances(termId))).toEqual(folded(termId))
  })

  it('clamp each charge at 0 before summing, and count only the term of the charge', async () => {
    const rows = outstandingRows(await mirrorTermBalances('t1'))
    expect(rows.find((row) => row.studentId === 's1')).toMatchObject({ billed: 100, paid: 25, balance: 75 })
    expect(rows.find((row) => row.studentId === 's5')).toMatchObject({ name: 'Student', billed: 25 })
    expect(rows.map((row) => row.studentId)).not.toContain('nobody')
  })
})

describe('the ledger sums of the mirror', () => {
  it('equal the records summed one by one, each ledger with its own payments', async () => {
    // Loose rows on purpose: textual and empty amounts count as the records hold them.
    const expected = feeSums(...([invoices, charges, payments] as unknown as Parameters<typeof feeSums>))
    expect(await mirrorFeeSums()).toEqual(expected)
    expect(expected).toEqual({ invoiced: 100000, invoiceCollected: 65000, termBilled: 1254, termCollected: 1494 })
  })

  it("give each student's term ledger over every term, as the records summed one by one", async () => {
    const byStudent = (rows: readonly { student_id: string; billed: unknown; paid: unknown }[]) =>
      Object.fromEntries(rows.map((row) => [row.student_id, [Number(row.billed), Number(row.paid)]]))
    const expected = byStudent(studentBalances(charges, payments))
    expect(byStudent(await mirrorStudentBalances())).toEqual(expected)
    // s1: 100 + 0 + 999 billed; 20 + 5 + 400 paid on no invoice (its 50000 on an invoice left out).
    expect(expected.s1).toEqual([1099, 425])
    expect(expected.nobody).toEqual([0, 999])
  })
})
