// Grouped counts and sums in the table dialect (`select=status,count()`, `amount.sum()`): figures a
// page needs without downloading the rows, under the same access rules as the rows themselves.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

let backend: Backend
let s: School
let other: School

before(async () => {
  backend = await startBackend()
  ;[s, other] = await Promise.all([createSchool(backend, 'sums'), createSchool(backend, 'elsewhere')])
  const mark = (school: School, student: string, date: string, status: string) =>
    insertRow(backend, 'attendance', {
      school_id: school.id,
      student_id: student,
      class_id: school.classId,
      date,
      status,
    })
  mark(s, s.childId, '2026-01-05', 'present')
  mark(s, s.childId, '2026-01-06', 'absent')
  mark(s, s.otherChildId, '2026-01-05', 'present')
  mark(s, s.otherChildId, '2026-01-06', 'late')
  mark(other, other.childId, '2026-01-05', 'absent')
  const pay = (school: School, student: string, amount: number) =>
    insertRow(backend, 'payments', {
      school_id: school.id,
      student_id: student,
      term_id: school.termId,
      amount,
      method: 'cash',
      paid_at: '2026-01-05T12:00:00.000000+00:00',
    })
  pay(s, s.childId, 1500)
  pay(s, s.childId, 2500)
  pay(s, s.otherChildId, 1000)
  pay(other, other.childId, 99999)
})
after(async () => {
  await backend?.stop()
})

const byKey = (rows: Record<string, unknown>[], key: string) =>
  Object.fromEntries(rows.map((row) => [String(row[key]), row]))

test('groups by the plain columns and counts or sums each group, within the caller school and filters', async () => {
  const db = s.admin.client
  const cases: Array<[string, string, Record<string, string>, (rows: Record<string, unknown>[]) => void]> = [
    ['attendance', 'count()', {}, (rows) => assert.deepEqual(rows, [{ count: 4 }])],
    [
      'attendance',
      'status, count()',
      {},
      (rows) =>
        assert.deepEqual(byKey(rows, 'status'), {
          present: { status: 'present', count: 2 },
          absent: { status: 'absent', count: 1 },
          late: { status: 'late', count: 1 },
        }),
    ],
    [
      'attendance',
      'status, days:count()',
      { date: '2026-01-05' },
      (rows) => assert.deepEqual(rows, [{ status: 'present', days: 2 }]),
    ],
    [
      'payments',
      'student_id, amount.sum(), amount.count()',
      {},
      (rows) =>
        assert.deepEqual(byKey(rows, 'student_id'), {
          [s.childId]: { student_id: s.childId, sum: 4000, count: 2 },
          [s.otherChildId]: { student_id: s.otherChildId, sum: 1000, count: 1 },
        }),
    ],
    [
      'payments',
      'total:amount.sum(), largest:amount.max()',
      {},
      (rows) => assert.deepEqual(rows, [{ total: 5000, largest: 2500 }]),
    ],
  ]
  for (const [table, select, eq, check] of cases) {
    let request = db.from(table).select(select)
    for (const [column, value] of Object.entries(eq)) request = request.eq(column, value)
    const { data, error } = await request
    assert.equal(error, null, `${table}?select=${select}: ${error?.message}`)
    check(data as Record<string, unknown>[])
  }
})

test('a family sees only its own rows in a figure', async () => {
  const { data, error } = await s.parent.client.from('payments').select('amount.sum()')
  assert.equal(error, null)
  assert.deepEqual(data, [{ sum: 4000 }])
})

test('aggregates that cannot be answered are refused with a clear 400', async () => {
  const db = s.admin.client
  for (const select of ['*, count()', 'status.sum()', 'classes(name), count()', 'amount.median()', 'count(id)']) {
    const table = select.startsWith('status') || select.startsWith('classes') ? 'attendance' : 'payments'
    const { error, status } = await db.from(table).select(select)
    assert.equal(status, 400, `${select}: ${status}`)
    assert.ok(error?.message, select)
  }
  const { status } = await db.from('classes').select('name, enrollments(count())')
  assert.equal(status, 400)
})
