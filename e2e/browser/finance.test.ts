// The fee ledgers in real Chromium against the local backend's web deployment, as the
// demonstration school's administrator takes them: a fee item, an invoice paid in two
// parts, receipts with the right figures printed to PDF, both exports, and page totals
// that agree with the backend's rows.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { mkdtemp, readFile, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createClient, type SupabaseClient } from '@supabase/supabase-js'
import { chromium, type BrowserContext, type Page } from 'playwright-core'
import { CHROMIUM_FLAGS, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-4821'
const money = (n: number) => `XAF ${new Intl.NumberFormat('en-US', { maximumFractionDigits: 0 }).format(n)}`
type Row = Record<string, unknown>

describe('fees and finance in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let profileDir: string
  let context: BrowserContext
  let page: Page
  let admin: SupabaseClient
  let adminEmail: string

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    adminEmail = web.demoAccounts.find((a) => a.role === 'admin')!.email
    admin = createClient(web.url, web.anonKey, { auth: { persistSession: false } })
    const { error } = await admin.auth.signInWithPassword({ email: adminEmail, password: DEMO_PASSWORD })
    assert.equal(error, null)
    profileDir = await mkdtemp(join(tmpdir(), 'talvo-chromium-'))
    context = await chromium.launchPersistentContext(profileDir, {
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: CHROMIUM_FLAGS,
      viewport: { width: 1280, height: 900 },
      acceptDownloads: true,
    })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    page = await context.newPage()
    await signInOnPage(page, web.url, adminEmail, DEMO_PASSWORD)
  })

  after(async () => {
    await context?.close()
    await web?.stop()
    if (profileDir) await rm(profileDir, { recursive: true, force: true })
  })

  async function rows(table: string, select = '*'): Promise<Row[]> {
    const { data, error } = await admin.from(table).select(select)
    assert.equal(error, null)
    return data as unknown as Row[]
  }

  async function choose(trigger: string, option: string) {
    await page.click(trigger)
    await page.getByRole('option', { name: option, exact: true }).click()
  }

  async function stat(testId: string): Promise<string> {
    return (await page.getByTestId(testId).locator('[data-stat-value]').innerText()).trim()
  }

  async function download(button: string): Promise<{ name: string; text: string }> {
    const [file] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: button }).click(),
    ])
    return { name: file.suggestedFilename(), text: await readFile(await file.path(), 'utf8') }
  }

  it('adds a fee item on the settings page and bills a class twice, each student once', async () => {
    const [klass] = await rows('classes', 'id, name')
    const enrolled = new Set(
      (await rows('enrollments', 'student_id, class_id'))
        .filter((e) => e.class_id === klass!.id)
        .map((e) => e.student_id),
    )
    await page.goto(`${web.url}/settings`)
    const card = page.getByTestId('fee-structure-card')
    await card.waitFor()
    await page.fill('#fee-item-name', 'Lab fee')
    await page.fill('#fee-item-amount', '2500')
    await choose('#fee-item-class', String(klass!.name))
    await card.getByRole('button', { name: 'Add fee item' }).click()
    const line = card.locator('tr[data-fee-item="Lab fee"]')
    await line.waitFor()
    const [item] = (await rows('fee_items')).filter((i) => i.name === 'Lab fee')
    const [term] = (await rows('terms')).filter((t) => t.is_current === true)
    assert.equal(item!.term_id, term!.id, "'Current term' fixes the item's term when it is added")

    // A double click runs one billing.
    await line.getByRole('button', { name: 'Bill students' }).dblclick()
    await page.getByText(`Billed ${enrolled.size} students`, { exact: true }).waitFor()
    await line.getByRole('button', { name: 'Bill students' }).click()
    await page.getByText(`Billed 0 new students; ${enrolled.size} already billed`).waitFor()
    const charges = (await rows('student_fees')).filter((c) => c.fee_item_id === item!.id)
    assert.equal(charges.length, enrolled.size)
    assert.deepEqual(new Set(charges.map((c) => c.student_id)), enrolled)
    assert.ok(charges.every((c) => c.term_id === term!.id && Number(c.amount_due) === 2500))
  })

  it('adds a fee item, issues an invoice and pays it in two parts; figures, receipt and export agree with the backend', async () => {
    await page.goto(`${web.url}/finance`)
    await page.fill('#finance-fee-name', 'Library card')
    await page.fill('#finance-fee-amount', '8000')
    await page.getByRole('button', { name: 'Add fee item' }).click()
    await page.locator('li', { hasText: 'Library card' }).waitFor()

    const [student] = (await rows('students', 'id, first_name, last_name')).sort((a, b) =>
      String(a.last_name).localeCompare(String(b.last_name)),
    )
    const studentName = `${student!.first_name} ${student!.last_name}`
    await page.getByRole('tab', { name: 'Invoices' }).click()
    await choose('#invoice-student', studentName)
    await choose('#invoice-fee-item', `Library card — ${money(8000)}`)
    await page.getByRole('button', { name: 'Issue invoice' }).click()
    await page.getByText('Invoice issued').waitFor()
    const invoice = (await rows('invoices')).find((i) => i.student_id === student!.id && Number(i.total) === 8000)!
    assert.match(String(invoice.reference), /^INV-\d{6}$/)
    assert.ok(invoice.issued_at, 'the invoice carries the time it was issued')
    const line = page.locator(`[data-invoice="${invoice.reference}"]`)
    assert.equal(await line.getByTestId('invoice-status').innerText(), 'Unpaid')

    await page.getByRole('tab', { name: 'Payments' }).click()
    await choose('#invoice-payment-invoice', `${studentName} — ${invoice.reference}`)
    await page.fill('#invoice-payment-amount', '0')
    await page.getByRole('button', { name: 'Record payment' }).click()
    await page.getByText('Enter a valid amount').waitFor()
    await page.fill('#invoice-payment-amount', '3000')
    await choose('#invoice-payment-method', 'mobile money')
    await page.getByRole('button', { name: 'Record payment' }).click()
    await page.getByText('Payment recorded').first().waitFor()
    await page.waitForFunction(
      () => (document.querySelector('#invoice-payment-amount') as HTMLInputElement).value === '',
    )
    await page.fill('#invoice-payment-amount', '5000')
    await page.getByRole('button', { name: 'Record payment' }).click()

    await page.getByRole('tab', { name: 'Invoices' }).click()
    await line.getByText('Paid', { exact: true }).waitFor()
    assert.ok((await line.innerText()).includes(`${money(8000)} / ${money(8000)}`))

    // Totals over the invoice ledger only, exactly as the backend holds it.
    const invoices = await rows('invoices')
    const invoicePayments = (await rows('payments')).filter((p) => p.invoice_id)
    const billed = invoices.reduce((s, i) => s + Number(i.total), 0)
    const collected = invoicePayments.reduce((s, p) => s + Number(p.amount), 0)
    assert.equal(await stat('finance-billed'), money(billed))
    assert.equal(await stat('finance-collected'), money(collected))
    assert.equal(await stat('finance-outstanding'), money(Math.max(billed - collected, 0)))
    assert.equal(
      (await page.getByTestId('collection-rate').innerText()).trim(),
      `${Math.round((collected / billed) * 100)}%`,
    )

    // The receipt of the first part: the invoice's total, and only what was paid on it by then.
    const first = invoicePayments.find((p) => p.invoice_id === invoice.id && Number(p.amount) === 3000)!
    assert.match(String(first.receipt_number), /^RCP-\d{6}$/)
    const numbers = invoicePayments.map((p) => p.receipt_number)
    assert.equal(new Set(numbers).size, numbers.length, 'no two receipts share a number')
    await page.goto(`${web.url}/receipts/${first.id}`)
    await page.getByTestId('receipt').waitFor()
    assert.equal(await page.getByTestId('receipt-number').innerText(), first.receipt_number)
    assert.equal(await page.getByTestId('receipt-billed').innerText(), money(8000))
    assert.equal(await page.getByTestId('receipt-paid-to-date').innerText(), money(3000))
    assert.equal(await page.getByTestId('receipt-balance').innerText(), money(5000))
    assert.match(await page.getByTestId('receipt').innerText(), /mobile money/)

    // Every payment of the school in the receipts export, the name quoted where needed.
    await page.goto(`${web.url}/finance`)
    await page.getByRole('tab', { name: 'Payments' }).click()
    const csv = await download('Export CSV')
    assert.match(csv.name, /^payments-\d{4}-\d{2}-\d{2}\.csv$/)
    const lines = csv.text.split('\n')
    assert.equal(lines[0], 'Receipt,Student,Method,Amount,Paid at')
    assert.equal(lines.length - 1, (await rows('payments')).length)
    assert.ok(lines.some((l) => l.startsWith(`${first.receipt_number},`) && l.includes(',mobile money,3000,')))
  })

  it("prints a term payment's receipt with the term's paid-to-date and balance", async () => {
    const [term] = (await rows('terms')).filter((t) => t.is_current === true)
    const charges = await rows('student_fees')
    const studentId = String(charges.find((c) => c.term_id === term!.id)!.student_id)
    const billed = charges
      .filter((c) => c.student_id === studentId && c.term_id === term!.id)
      .reduce((s, c) => s + Math.max(Number(c.amount_due) - Number(c.discount_amount ?? 0), 0), 0)
    // A payment dated before every other is recorded last: its receipt counts only itself.
    const { data, error } = await admin
      .from('payments')
      .insert({
        id: crypto.randomUUID(),
        school_id: term!.school_id,
        student_id: studentId,
        term_id: term!.id,
        amount: 1000,
        method: 'cash',
        paid_at: '2000-01-03T11:00:00.000Z',
      })
      .select()
      .single()
    assert.equal(error, null)
    assert.equal(data.receipt_number, null, 'term-ledger payments carry no receipt number')
    await page.goto(`${web.url}/receipts/${data.id}`)
    await page.getByTestId('receipt').waitFor()
    assert.equal(await page.getByTestId('receipt-billed').innerText(), money(billed))
    assert.equal(await page.getByTestId('receipt-paid-to-date').innerText(), money(1000))
    assert.equal((await page.getByTestId('receipt-balance').innerText()).trim(), money(Math.max(billed - 1000, 0)))
    const pdf = await page.pdf({ format: 'A4' })
    assert.equal(pdf.subarray(0, 4).toString(), '%PDF')

    // The outstanding-fees page sums the same term ledger.
    await page.goto(`${web.url}/fees`)
    await page.getByTestId('fees-billed').waitFor()
    const termCharges = charges.filter((c) => c.term_id === term!.id)
    const billedAll = termCharges.reduce(
      (s, c) => s + Math.max(Number(c.amount_due) - Number(c.discount_amount ?? 0), 0),
      0,
    )
    const charged = new Set(termCharges.map((c) => c.student_id))
    const collectedAll = (await rows('payments'))
      .filter((p) => p.term_id === term!.id && charged.has(p.student_id))
      .reduce((s, p) => s + Number(p.amount), 0)
    await page.waitForFunction(
      (expected) =>
        document.querySelector('[data-testid="fees-collected"] [data-stat-value]')?.textContent === expected,
      money(collectedAll),
    )
    assert.equal(await stat('fees-billed'), money(billedAll))
    await choose('#fees-filter', 'All')
    const csv = await download('Export CSV')
    assert.match(csv.name, /^fees-\d{4}-\d{2}-\d{2}\.csv$/)
    const lines = csv.text.split('\n')
    assert.equal(lines[0], 'Student,Level,Billed,Paid,Outstanding')
    assert.equal(lines.length - 1, charged.size)
  })
})
