// Records of value never go as a side effect of a delete: structural records that hold marks,
// report remarks, attendance, charges or payments are refused with a message naming them, and
// records that only point at something optional keep their row with the reference cleared.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

let backend: Backend
let school: School

before(async () => {
  backend = await startBackend()
  school = await createSchool(backend, 'ledger')
})
after(() => backend.stop())

// One student's records hung on a fresh set of structures, so each case starts whole.
function ledger() {
  const row = (table: string, values: Record<string, unknown>) =>
    insertRow(backend, table, { school_id: school.id, ...values })
  const student = row('students', { first_name: 'Cleo', last_name: 'Ledger', status: 'active' })
  const year = row('academic_years', { name: 'Old year', is_current: 0 })
  const term = row('terms', { academic_year_id: year, name: 'Old term', is_current: 0 })
  const klass = row('classes', { name: 'Old class' })
  const subject = row('subjects', { name: 'Old subject' })
  const classSubject = row('class_subjects', { class_id: klass, subject_id: subject })
  const type = row('assessment_types', { name: 'Quiz', weight: 1 })
  const assessment = row('assessments', {
    class_subject_id: classSubject,
    term_id: term,
    name: 'Quiz 1',
    max_score: 20,
    weight: 1,
  })
  const mark = row('marks', {
    student_id: student,
    assessment_id: assessment,
    class_id: klass,
    subject_id: subject,
    term_id: term,
    assessment_type_id: type,
    score: 14,
  })
  const remark = row('report_remarks', { student_id: student, term_id: term, teacher_remark: 'Good' })
  const attendance = row('attendance', {
    student_id: student,
    class_id: klass,
    term_id: term,
    date: '2026-01-05',
    status: 'present',
  })
  const feeItem = row('fee_items', {
    name: 'Registration',
    category: 'tuition',
    amount: 50,
    class_id: klass,
    term_id: term,
  })
  const charge = row('student_fees', { student_id: student, fee_item_id: feeItem, term_id: term, amount_due: 50 })
  const invoice = row('invoices', { student_id: student, total: 50, reference: `INV-${student.slice(0, 8)}` })
  const invoiceItem = row('invoice_items', { invoice_id: invoice, fee_item_id: feeItem, amount: 50 })
  const payment = row('payments', {
    student_id: student,
    invoice_id: invoice,
    term_id: term,
    amount: 20,
    method: 'cash',
  })
  const slot = row('timetable_slots', {
    class_id: klass,
    subject_id: subject,
    term_id: term,
    day_of_week: 1,
    start_time: '08:00',
    end_time: '09:00',
  })
  return {
    student,
    year,
    term,
    klass,
    subject,
    classSubject,
    type,
    assessment,
    mark,
    remark,
    attendance,
    feeItem,
    charge,
    invoice,
    invoiceItem,
    payment,
    slot,
  }
}
type Ledger = ReturnType<typeof ledger>

const exists = (table: string, id: string) =>
  backend.db().prepare(`SELECT 1 FROM "${table}" WHERE id = ?`).get(id) !== undefined
const column = (table: string, id: string, name: string) =>
  (backend.db().prepare(`SELECT "${name}" AS v FROM "${table}" WHERE id = ?`).get(id) as { v: unknown } | undefined)?.v

const remove = (table: string, id: string) => school.admin.client.from(table).delete().eq('id', id)

const VALUE_ROWS: Array<[string, keyof Ledger]> = [
  ['marks', 'mark'],
  ['report_remarks', 'remark'],
  ['attendance', 'attendance'],
  ['student_fees', 'charge'],
  ['payments', 'payment'],
]

describe('deletes that would take records of value are refused', () => {
  const cases: Array<{ table: string; key: keyof Ledger; counts: Record<string, number>; message: string }> = [
    {
      table: 'academic_years',
      key: 'year',
      counts: { marks: 1, report_remarks: 1 },
      message:
        'This academic year has 1 mark and 1 report remark. Delete or move them first; they are not deleted with it.',
    },
    {
      table: 'terms',
      key: 'term',
      counts: { marks: 1, report_remarks: 1 },
      message: 'This term has 1 mark and 1 report remark. Delete or move them first; they are not deleted with it.',
    },
    {
      table: 'classes',
      key: 'klass',
      counts: { marks: 1, attendance: 1, student_fees: 1 },
      message:
        'This class has 1 mark, 1 attendance record and 1 charge. Delete or move them first; they are not deleted with it.',
    },
    {
      table: 'subjects',
      key: 'subject',
      counts: { marks: 1 },
      message: 'This subject has 1 mark. Delete or move them first; they are not deleted with it.',
    },
    {
      table: 'class_subjects',
      key: 'classSubject',
      counts: { marks: 1 },
      message: 'This class subject has 1 mark. Delete or move them first; they are not deleted with it.',
    },
    {
      table: 'assessment_types',
      key: 'type',
      counts: { marks: 1 },
      message: 'This assessment type has 1 mark. Delete or move them first; they are not deleted with it.',
    },
    {
      table: 'fee_items',
      key: 'feeItem',
      counts: { student_fees: 1 },
      message: 'This fee item has 1 charge. Delete or move them first; they are not deleted with it.',
    },
    {
      table: 'invoices',
      key: 'invoice',
      counts: { payments: 1 },
      message: 'This invoice has 1 payment. Delete or move them first; they are not deleted with it.',
    },
    {
      table: 'students',
      key: 'student',
      counts: { payments: 1 },
      message:
        "This student has 1 payment. Payments stay in the school's accounts, so a student with payments cannot be deleted.",
    },
  ]
  for (const { table, key, counts, message } of cases) {
    test(`${table}: 409 naming what holds it, and nothing removed`, async () => {
      const l = ledger()
      const { error, status } = await remove(table, l[key])
      assert.equal(status, 409)
      assert.equal(error?.code, '23503')
      assert.equal(error?.message, message)
      assert.deepEqual(JSON.parse(error?.details ?? '{}'), {
        reason: table === 'students' ? 'has_payments' : 'in_use',
        table,
        counts,
      })
      assert.ok(exists(table, l[key]))
      for (const [held, k] of VALUE_ROWS) assert.ok(exists(held, l[k]), `${held} kept`)
    })
  }

  test('counts are plural and a refusal in a batch delete stops the whole request', async () => {
    const l = ledger()
    insertRow(backend, 'marks', { school_id: school.id, student_id: school.otherChildId, term_id: l.term, score: 3 })
    const other = ledger()
    await remove('report_remarks', other.remark)
    await remove('marks', other.mark)
    const { error } = await school.admin.client.from('terms').delete().in('id', [other.term, l.term])
    assert.match(error?.message ?? '', /^This term has 2 marks and 1 report remark\./)
    assert.ok(exists('terms', other.term), 'the free term is kept too: one request, one transaction')
  })
})

describe('deletes that are allowed keep what only points at the record', () => {
  test('a term without marks or remarks goes; attendance, charges, payments and plans keep their rows', async () => {
    const l = ledger()
    assert.equal((await remove('report_remarks', l.remark)).error, null)
    assert.equal((await remove('marks', l.mark)).error, null)
    assert.equal((await remove('terms', l.term)).error, null)
    for (const [table, id] of [
      ['attendance', l.attendance],
      ['student_fees', l.charge],
      ['payments', l.payment],
      ['fee_items', l.feeItem],
      ['assessments', l.assessment],
      ['timetable_slots', l.slot],
    ]) {
      assert.ok(exists(table, id), `${table} kept`)
      assert.equal(column(table, id, 'term_id'), null, `${table}.term_id cleared`)
    }
  })

  test('a fee item without charges goes; invoice lines keep their amount without it', async () => {
    const l = ledger()
    await remove('student_fees', l.charge)
    assert.equal((await remove('fee_items', l.feeItem)).error, null)
    assert.equal(column('invoice_items', l.invoiceItem, 'fee_item_id'), null)
    assert.equal(column('invoice_items', l.invoiceItem, 'amount'), 50)
  })

  test('an assessment deleted on purpose takes its marks; a payment deleted on purpose frees its invoice', async () => {
    const l = ledger()
    assert.equal((await remove('assessments', l.assessment)).error, null)
    assert.ok(!exists('marks', l.mark))
    assert.equal((await remove('payments', l.payment)).error, null)
    assert.equal((await remove('invoices', l.invoice)).error, null)
    assert.ok(!exists('invoice_items', l.invoiceItem))
  })

  test('a student without payments goes with their marks, attendance, remarks and charges', async () => {
    const l = ledger()
    await remove('payments', l.payment)
    assert.equal((await remove('students', l.student)).error, null)
    for (const [table, key] of VALUE_ROWS) assert.ok(!exists(table, l[key]), `${table} removed`)
    assert.ok(!exists('invoices', l.invoice))
    assert.ok(exists('terms', l.term))
  })

  test('merging a duplicate with payments keeps the payments on the kept record', async () => {
    const l = ledger()
    const { error } = await school.admin.client.rpc('merge_duplicate_students', {
      keeper_id: school.otherChildId,
      loser_id: l.student,
    })
    assert.equal(error, null, error?.message)
    assert.equal(column('payments', l.payment, 'student_id'), school.otherChildId)
  })
})
