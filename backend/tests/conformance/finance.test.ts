// The fee ledgers' server rules: numbers issued per school and never twice, amounts and
// discounts checked, and receipts readable by the school's administrators and the payment's
// own family only.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { randomUUID } from 'node:crypto'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

let backend: Backend
let a: School
let b: School

before(async () => {
  backend = await startBackend()
  ;[a, b] = await Promise.all([createSchool(backend, 'alpha'), createSchool(backend, 'beta')])
})
after(async () => {
  await backend?.stop()
})

async function invoiceOf(s: School, studentId = s.childId) {
  const r = await s.admin.client
    .from('invoices')
    .insert({ id: randomUUID(), school_id: s.id, student_id: studentId, total: 100 })
    .select()
    .single()
  assert.equal(r.error, null, JSON.stringify(r.error))
  return r.data as { id: string; reference: string }
}

function invoicePayment(s: School, invoiceId: string, amount: number, studentId = s.childId) {
  return { id: randomUUID(), school_id: s.id, student_id: studentId, invoice_id: invoiceId, amount, method: 'cash' }
}

describe('numbers', () => {
  test('receipt numbers and invoice references are issued per school, in sequence, never twice', async () => {
    const first = await invoiceOf(a)
    const second = await invoiceOf(a)
    const other = await invoiceOf(b)
    assert.match(first.reference, /^INV-\d{6}$/)
    assert.notEqual(first.reference, second.reference)
    assert.equal(other.reference, 'INV-000001', 'each school counts on its own')

    // Many at once, in one request and in parallel requests.
    const batch = await a.admin.client
      .from('payments')
      .insert([1, 2, 3].map((n) => invoicePayment(a, first.id, n)))
      .select('receipt_number')
    assert.equal(batch.error, null)
    await Promise.all([4, 5, 6].map((n) => a.admin.client.from('payments').insert(invoicePayment(a, second.id, n))))
    const { data } = await a.admin.client.from('payments').select('receipt_number').not('invoice_id', 'is', null)
    const numbers = data!.map((p) => p.receipt_number)
    assert.equal(numbers.length, 6)
    assert.ok(numbers.every((n) => /^RCP-\d{6}$/.test(n)))
    assert.equal(new Set(numbers).size, numbers.length)
  })

  test('a client cannot choose or change a number, and a number taken before is skipped', async () => {
    const invoice = await invoiceOf(a)
    const forged = await a.admin.client
      .from('payments')
      .insert({ ...invoicePayment(a, invoice.id, 5), receipt_number: 'RCP-999999' })
    assert.ok(forged.error, 'a receipt number sent by the client is refused')
    assert.ok((await a.admin.client.from('invoices').update({ reference: 'INV-000001' }).eq('id', invoice.id)).error)
    // A row written straight into the store with the school's next number.
    insertRow(backend, 'invoices', { school_id: b.id, student_id: b.childId, total: 1, reference: 'INV-000002' })
    assert.equal((await invoiceOf(b)).reference, 'INV-000003')
    // Term-ledger payments carry no receipt number.
    const term = await a.admin.client
      .from('payments')
      .insert({
        id: randomUUID(),
        school_id: a.id,
        student_id: a.childId,
        term_id: a.termId,
        amount: 5,
        method: 'cash',
      })
      .select('receipt_number')
      .single()
    assert.equal(term.data!.receipt_number, null)
  })
})

describe('billing', () => {
  test('the billing upsert leaves existing charges alone and returns only the new ones', async () => {
    const fee = insertRow(backend, 'fee_items', { school_id: a.id, name: 'Books', category: 'books', amount: 40 })
    const charge = (student: string) => ({
      school_id: a.id,
      student_id: student,
      fee_item_id: fee,
      term_id: a.termId,
      description: 'Books',
      amount_due: 40,
    })
    const bill = (students: string[]) =>
      a.admin.client
        .from('student_fees')
        .upsert(students.map(charge), { onConflict: 'student_id,fee_item_id,term_id', ignoreDuplicates: true })
        .select('id')
    const once = await bill([a.childId])
    assert.equal(once.data?.length, 1)
    const { data: stored } = await a.admin.client
      .from('student_fees')
      .update({ discount_amount: 10 })
      .eq('fee_item_id', fee)
      .select('id')
    const twice = await bill([a.childId, a.otherChildId])
    assert.equal(twice.error, null)
    assert.deepEqual(twice.data?.length, 1, 'only the student not billed before comes back')
    const { data: all } = await a.admin.client.from('student_fees').select('id, discount_amount').eq('fee_item_id', fee)
    assert.equal(all!.length, 2)
    assert.equal(all!.find((c) => c.id === stored![0]!.id)!.discount_amount, 10, 'the existing discount is kept')
  })
})

describe('amounts', () => {
  test('payments must be above 0 and discounts between 0 and the amount due', async () => {
    const invoice = await invoiceOf(a)
    for (const amount of [0, -5]) {
      const r = await a.admin.client.from('payments').insert(invoicePayment(a, invoice.id, amount))
      assert.match(r.error?.message ?? '', /greater than 0/, `amount ${amount}`)
    }
    const ok = await a.admin.client
      .from('payments')
      .insert(invoicePayment(a, invoice.id, 10))
      .select('id')
      .single()
    assert.ok((await a.admin.client.from('payments').update({ amount: 0 }).eq('id', ok.data!.id)).error)

    const charge = await a.admin.client
      .from('student_fees')
      .insert({
        id: randomUUID(),
        school_id: a.id,
        student_id: a.childId,
        term_id: a.termId,
        description: 'Trip',
        amount_due: 100,
      })
      .select('id')
      .single()
    assert.equal(charge.error, null)
    const discount = (value: number) =>
      a.admin.client.from('student_fees').update({ discount_amount: value }).eq('id', charge.data!.id)
    assert.match((await discount(150)).error?.message ?? '', /between 0 and the amount due/)
    assert.ok((await discount(-1)).error)
    assert.equal((await discount(100)).error, null)
  })
})

describe('receipts', () => {
  test("only the school's administrators and the payment's own family open a receipt", async () => {
    const mine = await invoiceOf(a)
    const theirs = await invoiceOf(a, a.otherChildId)
    const own = await a.admin.client
      .from('payments')
      .insert(invoicePayment(a, mine.id, 20))
      .select('id')
      .single()
    const other = await a.admin.client
      .from('payments')
      .insert(invoicePayment(a, theirs.id, 20, a.otherChildId))
      .select('id')
      .single()
    const open = async (client: School['admin']['client'], id: string) =>
      (
        await client
          .from('payments')
          .select('*, students(first_name, last_name), invoices(reference, total)')
          .eq('id', id)
          .maybeSingle()
      ).data

    assert.ok(await open(a.admin.client, other.data!.id))
    assert.ok(await open(a.parent.client, own.data!.id), 'a parent opens the child’s receipt')
    assert.ok(await open(a.student.client, own.data!.id), 'a student opens their own receipt')
    assert.equal(await open(a.parent.client, other.data!.id), null, "a parent cannot open another family's receipt")
    assert.equal(await open(a.student.client, other.data!.id), null)
    assert.equal(await open(a.teacher.client, own.data!.id), null)
    assert.equal(await open(b.admin.client, own.data!.id), null)
    // Nor write one.
    assert.ok((await a.parent.client.from('payments').insert(invoicePayment(a, mine.id, 5))).error)
  })
})
