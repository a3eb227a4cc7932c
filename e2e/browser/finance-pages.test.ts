// The finance page in Chromium reads what it shows: figures summed by the backend, the receipts a
// page at a time with every payment once in the backend's order (ties on the payment time across a
// page's edge included), the students only once the invoice form is shown, and every payment in
// the export.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { readFile } from 'node:fs/promises'
import { createClient, type SupabaseClient } from '@supabase/supabase-js'
import type { Browser, BrowserContext, Page, Request } from 'playwright-core'
import { launchChromium, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-4821'
const money = (n: number) => `XAF ${new Intl.NumberFormat('en-US', { maximumFractionDigits: 0 }).format(n)}`
type Row = Record<string, unknown>

describe('the finance page reads a page at a time', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser
  let context: BrowserContext
  let page: Page
  let admin: SupabaseClient
  const requests: string[] = []

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    const email = web.demoAccounts.find((a) => a.role === 'admin')!.email
    admin = createClient(web.url, web.anonKey, { auth: { persistSession: false } })
    const { error } = await admin.auth.signInWithPassword({ email, password: DEMO_PASSWORD })
    assert.equal(error, null)

    // More payments than two pages hold, ten to each second, so ties fall across a page's edge.
    const [student] = (await rows('students', 'id, school_id')) as { id: string; school_id: string }[]
    const extra = Array.from({ length: 75 }, (_, i) => ({
      id: crypto.randomUUID(),
      school_id: student!.school_id,
      student_id: student!.id,
      amount: 100 + i,
      method: 'cash',
      paid_at: `2001-02-03T04:05:${String(Math.floor(i / 10)).padStart(2, '0')}.000Z`,
    }))
    const inserted = await admin.from('payments').insert(extra)
    assert.equal(inserted.error, null)

    browser = await launchChromium()
    context = await browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    page = await context.newPage()
    page.on('request', (request: Request) => requests.push(decodeURIComponent(request.url())))
    await signInOnPage(page, web.url, email, DEMO_PASSWORD)
  })

  after(async () => {
    await context?.close()
    await browser?.close()
    await web?.stop()
  })

  async function rows(table: string, select = '*'): Promise<Row[]> {
    const { data, error } = await admin.from(table).select(select)
    assert.equal(error, null)
    return data as unknown as Row[]
  }

  const stat = async (testId: string) =>
    (await page.getByTestId(testId).locator('[data-stat-value]').innerText()).trim()

  it('shows the backend sums without reading the payments or the students', async () => {
    // Opened afresh: the dashboard's own reads are not this page's.
    requests.length = 0
    await page.goto(`${web.url}/finance`)
    const invoices = await rows('invoices', 'total')
    const invoicePayments = (await rows('payments', 'amount, invoice_id')).filter((p) => p.invoice_id)
    const billed = invoices.reduce((s, i) => s + Number(i.total), 0)
    const collected = invoicePayments.reduce((s, p) => s + Number(p.amount), 0)
    await page.waitForFunction(
      (expected) =>
        document.querySelector('[data-testid="finance-collected"] [data-stat-value]')?.textContent === expected,
      money(collected),
    )
    assert.equal(await stat('finance-billed'), money(billed))
    assert.equal(await stat('finance-outstanding'), money(Math.max(billed - collected, 0)))
    assert.match(
      await page.getByTestId('finance-collected').innerText(),
      new RegExp(`${invoicePayments.length} payments recorded`),
    )
    const rest = requests.filter((url) => url.includes('/rest/v1/'))
    assert.deepEqual(
      rest.filter((url) => /\/rest\/v1\/(students|payments)\?select=\*/.test(url) || url.includes('/students?')),
      [],
      'no payment rows and no students are read for the first tab',
    )
  })

  it('lists every payment once, newest first, a page at a time, and exports them all', async () => {
    const pages: Row[][] = []
    const onPage = async (response: import('playwright-core').Response) => {
      const url = decodeURIComponent(response.url())
      if (url.includes('/rest/v1/payments?') && url.includes('order=paid_at.desc')) pages.push(await response.json())
    }
    page.on('response', onPage)
    await page.getByRole('tab', { name: 'Payments' }).click()
    const more = page.getByRole('button', { name: 'Show more payments' })
    await more.waitFor()
    assert.equal(await page.locator('[data-testid=receipt-list] li[data-receipt]').count(), 50)
    for (let round = 0; round < 10 && (await more.isVisible()); round++) {
      const count = pages.length
      await more.click()
      for (let i = 0; i < 200 && pages.length === count; i++) await page.waitForTimeout(50)
      // The button comes back for the next page, or goes once the last has come.
      await page.waitForFunction(() => {
        const button = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Show more payments')
        return !button || !button.disabled
      })
    }
    page.off('response', onPage)

    const all = await rows('payments', 'id, paid_at')
    const key = (row: Row) => String(row.paid_at)
    // Newest first, ties by id; no payment twice and none left out.
    const expected = [...all]
      .sort((a, b) => (key(a) === key(b) ? (String(a.id) < String(b.id) ? -1 : 1) : key(a) < key(b) ? 1 : -1))
      .map((row) => row.id)
    const listed = pages.flat().map((row) => row.id)
    assert.ok(pages.length >= 3, `${pages.length} pages`)
    assert.deepEqual(listed, expected)
    // A long list draws only the lines near the screen.
    assert.ok((await page.locator('[data-testid=receipt-list] li[data-receipt]').count()) < all.length)

    const [file] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Export CSV' }).click(),
    ])
    const lines = (await readFile(await file.path(), 'utf8')).split('\n')
    assert.equal(lines.length - 1, all.length)
  })

  it('reads the students with their names only once the invoice form is shown', async () => {
    requests.length = 0
    await page.getByRole('tab', { name: 'Invoices' }).click()
    await page.click('#invoice-student')
    const students = await rows('students', 'first_name, last_name')
    const [first] = students.sort((a, b) => String(a.last_name).localeCompare(String(b.last_name)))
    await page.getByRole('option', { name: `${first!.first_name} ${first!.last_name}`, exact: true }).waitFor()
    await page.keyboard.press('Escape')
    const reads = requests.filter((url) => url.includes('/rest/v1/students?'))
    assert.ok(reads.length > 0)
    for (const url of reads) assert.match(url, /select=id,first_name,last_name&/)
  })
})
