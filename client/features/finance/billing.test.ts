// Billing on the desktop road, against a real SQLite mirror and outbox.
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest'
import { bindLocalAccount, getLocalDb, localQuery, localUpsert, setSqlOpener } from '../../data/store/local-store'
import { createSqlServiceDouble } from '../../data/testing/sql-service-double'
import { billFeeItem } from './billing'

const folder = mkdtempSync(join(tmpdir(), 'talvo-billing-'))
const service = createSqlServiceDouble(folder)

beforeAll(async () => {
  setSqlOpener(service.open)
  bindLocalAccount('billing-account')
  vi.stubGlobal('window', { __TALVO_BRIDGE__: {} })
  const students = [
    { id: 'active-1', status: 'active' },
    { id: 'active-2', status: 'active' },
    { id: 'left', status: 'inactive' },
  ]
  for (const student of students) await localUpsert('students', { school_id: 'school', ...student })
  for (const studentId of ['active-1', 'left', 'left'])
    await localUpsert('enrollments', { id: `${studentId}-${Math.random()}`, class_id: 'form-1', student_id: studentId })
})
afterAll(() => {
  vi.unstubAllGlobals()
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

const charges = (feeItemId: string) => localQuery('student_fees', { eq: { fee_item_id: feeItemId } })

describe('billing a fee item in the desktop shell', () => {
  it('bills every enrolled student of a class item once, inactive ones included; a second run bills nobody new', async () => {
    const item = { id: 'exam', name: 'Exam fee', amount: '5000', class_id: 'form-1', term_id: null }
    expect(await billFeeItem(item, 'school', 'term-1')).toEqual({ kind: 'billed', created: 2, already: 0 })
    expect(await billFeeItem(item, 'school', 'term-1')).toEqual({ kind: 'billed', created: 0, already: 2 })
    const rows = await charges('exam')
    expect(rows.map((r) => r.student_id).sort()).toEqual(['active-1', 'left'])
    expect(rows[0]).toMatchObject({ term_id: 'term-1', description: 'Exam fee', amount_due: 5000, school_id: 'school' })
    const queued = await (
      await getLocalDb()
    ).select<{ n: number }>("SELECT count(*) AS n FROM outbox WHERE table_name = 'student_fees'")
    expect(queued[0]!.n).toBe(2)
  })

  it('bills an every-class item to active students only, into its own term', async () => {
    const item = { id: 'tuition', name: 'Tuition', amount: 100, class_id: null, term_id: 'term-2' }
    expect(await billFeeItem(item, 'school', 'term-1')).toEqual({ kind: 'billed', created: 2, already: 0 })
    expect((await charges('tuition')).map((r) => [r.student_id, r.term_id]).sort()).toEqual([
      ['active-1', 'term-2'],
      ['active-2', 'term-2'],
    ])
  })

  it('refuses to bill without a term, and reports a class with nobody in it', async () => {
    expect(await billFeeItem({ id: 'trip', name: 'Trip', amount: 1, term_id: null }, 'school', null)).toEqual({
      kind: 'no-term',
    })
    expect(await charges('trip')).toEqual([])
    expect(await billFeeItem({ id: 'bus', name: 'Bus', amount: 1, class_id: 'empty' }, 'school', 'term-1')).toEqual({
      kind: 'no-targets',
    })
  })

  it('bills nothing for an item whose amount no charge may have', async () => {
    for (const amount of [0, '', -100, 2500.5])
      expect(
        await billFeeItem({ id: `odd-${amount}`, name: 'Odd', amount, class_id: 'form-1' }, 'school', 't'),
      ).toEqual({
        kind: 'unbillable-amount',
      })
    const queued = await (
      await getLocalDb()
    ).select<{ n: number }>("SELECT count(*) AS n FROM outbox WHERE payload LIKE '%Odd%'")
    expect(queued[0]!.n).toBe(0)
  })

  it('runs one billing of an item at a time', async () => {
    const item = { id: 'books', name: 'Books', amount: 10, class_id: 'form-1', term_id: 'term-1' }
    const [first, second] = await Promise.all([billFeeItem(item, 'school', null), billFeeItem(item, 'school', null)])
    expect([first.kind, second.kind]).toEqual(['billed', 'busy'])
    expect(await charges('books')).toHaveLength(2)
  })
})
