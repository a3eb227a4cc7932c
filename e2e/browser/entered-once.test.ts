// Records entered once and kept as entered, in real Chromium against the local backend's web
// deployment, read back from the backend: the class marks panel leaves stored marks alone,
// fast second clicks make no second money record, and a register is filed under the term of
// its own day.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createClient, type SupabaseClient } from '@supabase/supabase-js'
import { chromium, type BrowserContext, type Page } from 'playwright-core'
import { CHROMIUM_FLAGS, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-5931'
type Row = Record<string, unknown>

const pad = (n: number) => String(n).padStart(2, '0')
/** The local calendar day `offset` days from today, as the page's date fields take it. */
function localDay(offset: number): string {
  const date = new Date()
  date.setDate(date.getDate() + offset)
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`
}

describe('records entered once, in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let profileDir: string
  let context: BrowserContext
  let page: Page
  let admin: SupabaseClient
  let schoolId: string

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    const email = web.demoAccounts.find((a) => a.role === 'admin')!.email
    admin = createClient(web.url, web.anonKey, { auth: { persistSession: false } })
    const { error } = await admin.auth.signInWithPassword({ email, password: DEMO_PASSWORD })
    assert.equal(error, null)
    schoolId = String((await rows('classes', 'school_id'))[0]!.school_id)
    profileDir = await mkdtemp(join(tmpdir(), 'talvo-chromium-'))
    context = await chromium.launchPersistentContext(profileDir, {
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: CHROMIUM_FLAGS,
      viewport: { width: 1280, height: 900 },
    })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    page = await context.newPage()
    await signInOnPage(page, web.url, email, DEMO_PASSWORD)
  })

  after(async () => {
    await context?.close()
    await web?.stop()
    if (profileDir) await rm(profileDir, { recursive: true, force: true })
  })

  async function rows(table: string, select = '*', eq: Row = {}): Promise<Row[]> {
    let query = admin.from(table).select(select)
    for (const [column, value] of Object.entries(eq)) query = query.eq(column, value)
    const { data, error } = await query
    assert.equal(error, null)
    return data as unknown as Row[]
  }

  async function choose(trigger: string, option: string) {
    await page.click(trigger)
    await page.getByRole('option', { name: option, exact: true }).click()
  }

  /** A class with at least three students, its students by last name, and one of its subjects. */
  async function classWithStudents() {
    const enrolments = await rows('enrollments', 'class_id, students(id, first_name, last_name)')
    const byClass = new Map<string, Row[]>()
    for (const e of enrolments)
      byClass.set(String(e.class_id), [...(byClass.get(String(e.class_id)) ?? []), e.students as Row])
    const [classId, students] = [...byClass].find(([, list]) => list.length >= 3)!
    const [link] = await rows('class_subjects', 'subject_id, subjects(name)', { class_id: classId })
    return {
      classId,
      students: students.sort((a, b) => String(a.last_name).localeCompare(String(b.last_name))),
      subjectId: String(link!.subject_id),
      subjectName: String((link!.subjects as Row).name),
    }
  }

  it('class marks: a stored 16.5/50 stays, 45/50 is valid, and only the changed row is written', async () => {
    const { classId, students, subjectId, subjectName } = await classWithStudents()
    const [term] = await rows('terms', 'id', { is_current: true })
    const [type] = (await rows('assessment_types', 'id, name, weight, created_at')).sort((a, b) =>
      String(a.created_at).localeCompare(String(b.created_at)),
    )
    const [first, second, third, ...rest] = students
    const mark = (student: Row, score: number | null, max: number, klass = classId) => ({
      school_id: schoolId,
      student_id: student.id,
      class_id: klass,
      subject_id: subjectId,
      term_id: term!.id,
      assessment_type_id: type!.id,
      score,
      max_score: max,
    })
    // This class's marks are out of 50; learners elsewhere took the same subject and type out of 20.
    const others = (await rows('students', 'id')).filter((s) => !students.some((mine) => mine.id === s.id)).slice(0, 3)
    const otherClass = (await rows('classes', 'id')).find((c) => c.id !== classId)!.id as string
    const { error } = await admin
      .from('marks')
      .upsert(
        [
          mark(first!, 16.5, 50),
          mark(second!, 45, 50),
          mark(third!, null, 50),
          ...rest.map((s) => mark(s, 30, 50)),
          ...others.map((s) => mark(s, 10, 20, otherClass)),
        ],
        { onConflict: 'student_id,subject_id,term_id,assessment_type_id' },
      )
    assert.equal(error, null)
    const key = { subject_id: subjectId, term_id: term!.id as string, assessment_type_id: type!.id as string }
    const before = new Map((await rows('marks', '*', key)).map((m) => [m.student_id, m]))

    await page.goto(`${web.url}/classes/${classId}`)
    await page.getByRole('tab', { name: 'Marks' }).click()
    await choose(`#marks-subject-${classId}`, subjectName)
    await choose(`#marks-type-${classId}`, `${type!.name} · ${type!.weight}%`)
    const name = (s: Row) => `${s.first_name} ${s.last_name}`
    await page.waitForFunction(
      (label) => document.querySelector<HTMLInputElement>(`input[aria-label="${label}"]`)?.value === '16.5',
      name(first!),
    )
    assert.equal(await page.inputValue(`#marks-out-of-${classId}`), '50')
    await page.getByLabel(name(third!), { exact: true }).fill('12')
    await page.getByRole('button', { name: 'Save marks' }).click()
    await page.getByText('Saved 1 score(s)').first().waitFor()
    assert.equal(await page.getByText(/Enter a score from 0 to/).count(), 0, '45/50 is not refused')

    const after = new Map((await rows('marks', '*', key)).map((m) => [m.student_id, m]))
    const kept = after.get(first!.id)!
    assert.deepEqual([Number(kept.score), Number(kept.max_score)], [16.5, 50])
    assert.equal(kept.updated_at, before.get(first!.id)!.updated_at, 'an untouched mark is not rewritten')
    assert.equal(after.get(second!.id)!.updated_at, before.get(second!.id)!.updated_at)
    assert.deepEqual([Number(after.get(third!.id)!.score), Number(after.get(third!.id)!.max_score)], [12, 50])
    for (const other of others) assert.equal(Number(after.get(other.id)!.max_score), 20)
  })

  it('two fast clicks issue one invoice and record one payment, and a repeated insert keeps one receipt', async () => {
    const [student] = (await rows('students', 'id, first_name, last_name')).sort((a, b) =>
      String(a.last_name).localeCompare(String(b.last_name)),
    )
    const studentName = `${student!.first_name} ${student!.last_name}`
    const { error } = await admin
      .from('fee_items')
      .insert({ school_id: schoolId, name: 'Lab coat', category: 'other', amount: 6100 })
    assert.equal(error, null)
    const invoicesOf = async () =>
      (await rows('invoices', '*', { student_id: student!.id as string })).filter((i) => Number(i.total) === 6100)

    await page.goto(`${web.url}/finance`)
    await page.getByRole('tab', { name: 'Invoices' }).click()
    await choose('#invoice-student', studentName)
    await choose('#invoice-fee-item', 'Lab coat — XAF 6,100')
    await page.getByRole('button', { name: 'Issue invoice' }).dblclick()
    await page.getByText('Invoice issued').first().waitFor()
    await page.waitForTimeout(500) // a second request, if one were sent, lands meanwhile
    const invoices = await invoicesOf()
    assert.equal(invoices.length, 1)
    assert.equal((await rows('invoice_items', 'id', { invoice_id: invoices[0]!.id as string })).length, 1)
    assert.equal(await page.inputValue('#invoice-due-date'), '', 'the form is cleared after success')

    await page.getByRole('tab', { name: 'Payments' }).click()
    await choose('#invoice-payment-invoice', `${studentName} — ${invoices[0]!.reference}`)
    await page.fill('#invoice-payment-amount', '1000')
    await page.getByRole('button', { name: 'Record payment' }).dblclick()
    await page.getByText('Payment recorded').first().waitFor()
    await page.waitForTimeout(500)
    assert.equal((await rows('payments', 'id', { invoice_id: invoices[0]!.id as string })).length, 1)

    // A retry after a lost reply sends the same id again: still one payment, one receipt number.
    const payment = {
      id: crypto.randomUUID(),
      school_id: schoolId,
      invoice_id: invoices[0]!.id,
      student_id: student!.id,
      amount: 500,
      method: 'cash',
    }
    for (let i = 0; i < 2; i += 1) {
      const { error: repeat } = await admin
        .from('payments')
        .upsert(payment, { onConflict: 'id', ignoreDuplicates: true })
      assert.equal(repeat, null)
    }
    const stored = await rows('payments', 'id, receipt_number', { id: payment.id })
    assert.equal(stored.length, 1)
    const numbers = (await rows('payments', 'receipt_number')).map((p) => p.receipt_number)
    assert.equal(numbers.filter((n) => n === stored[0]!.receipt_number).length, 1)
  })

  it('a register is filed under the term whose dates hold its day, and a future day is refused', async () => {
    const { classId } = await classWithStudents()
    const terms = await rows('terms', 'id, name, is_current, academic_year_id')
    const current = terms.find((t) => t.is_current)!
    const other = terms.find((t) => !t.is_current && t.academic_year_id === current.academic_year_id)!
    // The current term ended last week; the other one began since, and is not marked current.
    for (const [id, start, end] of [
      [current.id, localDay(-120), localDay(-11)],
      [other.id, localDay(-10), localDay(60)],
    ]) {
      const { error } = await admin.from('terms').update({ start_date: start, end_date: end }).eq('id', id)
      assert.equal(error, null)
    }

    const day = localDay(-3)
    await page.goto(`${web.url}/classes/${classId}`)
    await page.getByRole('tab', { name: 'Attendance' }).click()
    await page.fill(`#panel-date-${classId}`, day)
    await page.getByRole('button', { name: 'Mark all present' }).click()
    await page.getByRole('button', { name: 'Save attendance' }).click()
    await page
      .getByText(/Attendance saved/)
      .first()
      .waitFor()
    const filed = await rows('attendance', 'term_id', { class_id: classId, date: day })
    assert.ok(filed.length > 0)
    assert.ok(
      filed.every((r) => r.term_id === other.id),
      'stamped with the term holding the day, not the current one',
    )

    const future = localDay(1)
    await page.fill(`#panel-date-${classId}`, future)
    await page.getByRole('button', { name: 'Mark all present' }).click()
    await page.getByRole('button', { name: 'Save attendance' }).click()
    await page.getByText('Attendance cannot be recorded for a future date.').waitFor()
    assert.equal((await rows('attendance', 'id', { class_id: classId, date: future })).length, 0)
  })
})
