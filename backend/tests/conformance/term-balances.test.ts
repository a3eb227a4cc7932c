// Each student's billed and paid amounts in a term, summed by the backend: the same figures as
// folding the term's charges and payments the caller may read, charge by charge, on a small school
// built to show each rule and on the demonstration school.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import type { SupabaseClient } from '@supabase/supabase-js'
import { readKeysetPages } from '../../../client/data/hooks/paged-read.ts'
import { startBackend, createSchool, insertRow, backendBinary, type Backend, type School } from './support/backend.ts'

let backend: Backend
let s: School
let otherTerm: string

before(async () => {
  backend = await startBackend()
  s = await createSchool(backend, 'balances')
  otherTerm = insertRow(backend, 'terms', { school_id: s.id, name: 'Term 2', is_current: 0 })
  const third = insertRow(backend, 'students', {
    school_id: s.id,
    first_name: 'Cy',
    last_name: 'Low',
    status: 'active',
  })
  const charge = (student_id: string, term_id: string, amount_due: number, discount_amount: number | null) =>
    insertRow(backend, 'student_fees', { school_id: s.id, student_id, term_id, amount_due, discount_amount })
  const pay = (student_id: string, term_id: string, amount: number) =>
    insertRow(backend, 'payments', { school_id: s.id, student_id, term_id, amount, method: 'cash' })
  charge(s.childId, s.termId, 100, 0)
  charge(s.childId, s.termId, 30, 30) // discounted to nothing
  charge(s.otherChildId, s.termId, 45, null)
  charge(s.childId, otherTerm, 999, 0)
  pay(s.childId, s.termId, 20)
  pay(s.childId, s.termId, 5)
  pay(s.childId, otherTerm, 400)
  pay(third, s.termId, 70) // no charge this term: no row
})
after(async () => {
  await backend?.stop()
})

interface Balance {
  student_id: string
  first_name: string | null
  last_name: string | null
  grade_level: string | null
  billed: number
  paid: number
}

async function balances(client: SupabaseClient, termId: string) {
  const { data, error } = await client.rpc('term_balances', { _term_id: termId })
  if (error) throw new Error(error.message)
  return data as Balance[]
}

async function readAll(client: SupabaseClient, table: string, select: string, termId: string) {
  return readKeysetPages<Record<string, unknown> & { id: string }>((afterId, size, counted) => {
    let request = client
      .from(table)
      .select(select, counted ? { count: 'exact' } : undefined)
      .eq('term_id', termId)
    if (afterId !== null) request = request.gt('id', afterId)
    return request.order('id', { ascending: true }).limit(size)
  })
}

/** The term's rows the caller reads, folded one by one: the row walk the procedure replaces. */
async function folded(client: SupabaseClient, termId: string): Promise<Balance[]> {
  const amount = (value: unknown) => Number(value ?? 0) || 0
  const charges = await readAll(
    client,
    'student_fees',
    'id, student_id, amount_due, discount_amount, students(first_name, last_name, grade_level)',
    termId,
  )
  const payments = await readAll(client, 'payments', 'id, student_id, amount', termId)
  const rows = new Map<string, Balance>()
  for (const charge of charges) {
    const id = String(charge.student_id)
    const student = charge.students as Omit<Balance, 'student_id' | 'billed' | 'paid'> | null
    const row = rows.get(id) ?? {
      student_id: id,
      first_name: student?.first_name ?? null,
      last_name: student?.last_name ?? null,
      grade_level: student?.grade_level ?? null,
      billed: 0,
      paid: 0,
    }
    row.billed += Math.max(amount(charge.amount_due) - amount(charge.discount_amount), 0)
    rows.set(id, row)
  }
  for (const payment of payments) {
    const row = rows.get(String(payment.student_id))
    if (row) row.paid += amount(payment.amount)
  }
  return [...rows.values()]
}

test('per student: charges net of their discount against the term payments, in first-charge order', async () => {
  const got = await balances(s.admin.client, s.termId)
  assert.deepEqual(got, await folded(s.admin.client, s.termId))
  const mine = got.find((row) => row.student_id === s.childId)
  assert.deepEqual([mine?.billed, mine?.paid], [100, 25])
  assert.equal(got.length, 2)
  assert.deepEqual(await balances(s.admin.client, otherTerm), await folded(s.admin.client, otherTerm))
  assert.deepEqual(await balances(s.admin.client, 'no such term'), [])
})

test("follows the caller's read rules: a parent sees the child's row alone, a teacher none, no one signed in is refused", async () => {
  const parent = await balances(s.parent.client, s.termId)
  assert.deepEqual(
    parent.map((row) => row.student_id),
    [s.childId],
  )
  assert.deepEqual(parent, await folded(s.parent.client, s.termId))
  assert.deepEqual(await balances(s.teacher.client, s.termId), [])
  const { error } = await backend.client().rpc('term_balances', { _term_id: s.termId })
  assert.ok(error)
  const missing = await s.admin.client.rpc('term_balances', {})
  assert.ok(missing.error)
})

test("the demonstration school's term balances and ledger sums equal its rows folded one by one", async () => {
  const password = 'balances demo 1'
  const demo = JSON.parse(
    execFileSync(backendBinary, ['demo', '--data', backend.dataDir], {
      env: { ...process.env, TALVO_DEMO_PASSWORD: password },
    }).toString(),
  ) as { accounts: { role: string; email: string }[] }
  const account = demo.accounts.find((a) => a.role === 'admin')!
  const admin = backend.client()
  const { error } = await admin.auth.signInWithPassword({ email: account.email, password })
  assert.equal(error, null)
  const { data: terms } = await admin.from('terms').select('id')
  let charged = 0
  for (const term of terms ?? []) {
    const got = await balances(admin, term.id)
    assert.deepEqual(got, await folded(admin, term.id))
    charged += got.length
  }
  assert.ok(charged > 0, 'the demonstration school bills its students')
  const sums = await feeCollection(admin)
  assert.deepEqual(sums, await summed(admin))
  assert.deepEqual(await studentBalances(admin), await studentsSummed(admin))
  assert.ok(sums.invoiced > 0 && sums.term_billed > 0)
})

interface Sums {
  invoiced: number
  invoice_collected: number
  term_billed: number
  term_collected: number
}

async function feeCollection(client: SupabaseClient): Promise<Sums> {
  const { data, error } = await client.rpc('fee_collection')
  if (error) throw new Error(error.message)
  return data as Sums
}

/** The ledgers' rows the caller reads, summed one by one. */
async function summed(client: SupabaseClient): Promise<Sums> {
  const amount = (value: unknown) => Number(value ?? 0) || 0
  const every = (table: string, select: string) =>
    readKeysetPages<Record<string, unknown> & { id: string }>((afterId, size, counted) => {
      let request = client.from(table).select(select, counted ? { count: 'exact' } : undefined)
      if (afterId !== null) request = request.gt('id', afterId)
      return request.order('id', { ascending: true }).limit(size)
    })
  const invoices = await every('invoices', 'id, total')
  const charges = await every('student_fees', 'id, amount_due, discount_amount')
  const payments = await every('payments', 'id, amount, invoice_id, term_id')
  const onInvoice = (p: Record<string, unknown>) => Boolean(p.invoice_id)
  const sum = (rows: Record<string, unknown>[], value: (row: Record<string, unknown>) => number) =>
    rows.reduce((total, row) => total + value(row), 0)
  return {
    invoiced: sum(invoices, (i) => amount(i.total)),
    invoice_collected: sum(payments.filter(onInvoice), (p) => amount(p.amount)),
    term_billed: sum(charges, (c) => Math.max(amount(c.amount_due) - amount(c.discount_amount), 0)),
    term_collected: sum(
      payments.filter((p) => !onInvoice(p) && Boolean(p.term_id)),
      (p) => amount(p.amount),
    ),
  }
}

test("the school's ledger sums equal its rows summed one by one, for each caller", async () => {
  const invoice = insertRow(backend, 'invoices', { school_id: s.id, student_id: s.childId, total: 5000 })
  insertRow(backend, 'payments', {
    school_id: s.id,
    student_id: s.childId,
    invoice_id: invoice,
    term_id: s.termId, // on an invoice: it counts for the invoice, not the term
    amount: 1500,
    method: 'cash',
  })
  const admin = await feeCollection(s.admin.client)
  assert.deepEqual(admin, await summed(s.admin.client))
  assert.deepEqual(admin, {
    invoiced: 5000,
    invoice_collected: 1500,
    term_billed: 100 + 0 + 45 + 999,
    term_collected: 495,
  })
  assert.deepEqual(await feeCollection(s.parent.client), await summed(s.parent.client))
  assert.deepEqual(await feeCollection(s.teacher.client), {
    invoiced: 0,
    invoice_collected: 0,
    term_billed: 0,
    term_collected: 0,
  })
  assert.ok((await backend.client().rpc('fee_collection')).error)
})

interface StudentSums {
  student_id: string
  billed: number
  paid: number
}

async function studentBalances(client: SupabaseClient): Promise<StudentSums[]> {
  const { data, error } = await client.rpc('student_balances')
  if (error) throw new Error(error.message)
  return data as StudentSums[]
}

/** Each student's charges and payments on no invoice the caller reads, summed one by one. */
async function studentsSummed(client: SupabaseClient): Promise<StudentSums[]> {
  const amount = (value: unknown) => Number(value ?? 0) || 0
  const every = (table: string, select: string) =>
    readKeysetPages<Record<string, unknown> & { id: string }>((afterId, size, counted) => {
      let request = client.from(table).select(select, counted ? { count: 'exact' } : undefined)
      if (afterId !== null) request = request.gt('id', afterId)
      return request.order('id', { ascending: true }).limit(size)
    })
  const sums = new Map<string, StudentSums>()
  const entry = (id: unknown) => {
    const sum = sums.get(String(id)) ?? { student_id: String(id), billed: 0, paid: 0 }
    sums.set(String(id), sum)
    return sum
  }
  for (const c of await every('student_fees', 'id, student_id, amount_due, discount_amount'))
    entry(c.student_id).billed += Math.max(amount(c.amount_due) - amount(c.discount_amount), 0)
  for (const p of await every('payments', 'id, student_id, amount, invoice_id'))
    if (!p.invoice_id) entry(p.student_id).paid += amount(p.amount)
  return [...sums.values()].sort((a, b) => (a.student_id < b.student_id ? -1 : a.student_id > b.student_id ? 1 : 0))
}

test("each student's term ledger over every term equals its rows summed one by one, for each caller", async () => {
  const admin = await studentBalances(s.admin.client)
  assert.deepEqual(admin, await studentsSummed(s.admin.client))
  const child = admin.find((row) => row.student_id === s.childId)
  // 100 + 0 this term and 999 in the other; 20 + 5 + 400 paid on no invoice.
  assert.deepEqual([child?.billed, child?.paid], [1099, 425])
  const parent = await studentBalances(s.parent.client)
  assert.deepEqual(
    parent.map((row) => row.student_id),
    [s.childId],
  )
  assert.deepEqual(await studentBalances(s.teacher.client), [])
  assert.ok((await backend.client().rpc('student_balances')).error)
})
