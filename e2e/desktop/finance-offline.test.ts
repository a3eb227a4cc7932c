// An invoice payment recorded inside the real desktop host while the backend is down: it is
// listed with its date at once and its receipt opens from the mirror; at the next sync it
// reaches the backend with the time it was recorded and comes back with its receipt number.
import assert from 'node:assert/strict'
import { existsSync, readdirSync } from 'node:fs'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { test } from 'node:test'
import { waitUntil } from '../support/wait.ts'
import { clickButton, hasText, signInThroughForm, SYNC_IDLE, typeInto, waitFor } from '../support/desktop-page.ts'
import { newSession, type Session } from '../support/webdriver.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'
import { storedRows } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-6113'

const app = demoSchoolDesktop(DEMO_PASSWORD)

// A real pointer click through the driver: the kit's tabs and selects answer pointer events.
async function click(session: Session, xpath: string) {
  const base = `${app.driver.url}/session/${session.id}`
  const post = async (path: string, body: unknown) => {
    const reply = await fetch(`${base}${path}`, {
      method: 'POST',
      body: JSON.stringify(body),
      headers: { 'content-type': 'application/json' },
    })
    const payload = (await reply.json()) as { value: Record<string, string> }
    if (!reply.ok) throw new Error(`${path}: ${JSON.stringify(payload.value)}`)
    return payload.value
  }
  // A tab's panel or a select may still be loading its data when it appears: click once it takes the click.
  await waitUntil(async () => {
    try {
      const element = await post('/element', { using: 'xpath', value: xpath })
      await post(`/element/${Object.values(element)[0]}/click`, {})
      return true
    } catch (error) {
      if (/no such element|not interactable|stale element/.test(String(error))) return false
      throw error
    }
  }, `a click on ${xpath}`)
}

const byText = (tag: string, text: string) => `//${tag}[normalize-space()=${JSON.stringify(text)}]`

const backendRow = (sql: string, ...values: string[]) =>
  storedRows<Record<string, unknown>>(app.web.dataDir, sql, ...values)[0]

function lastFullSync(): string | undefined {
  const folder = join(app.home.folder, 'config', 'org.talvo.lumenfold')
  const file = existsSync(folder) ? readdirSync(folder).find((name) => /^talvo-local-.*\.db$/.test(name)) : undefined
  if (!file) return undefined
  const db = new DatabaseSync(join(folder, file), { readOnly: true })
  try {
    return (
      db.prepare("SELECT value FROM sync_meta WHERE key = 'last_full_sync'").get() as { value?: string } | undefined
    )?.value
  } catch {
    return undefined // the mirror's tables are not made yet
  } finally {
    db.close()
  }
}

test(
  'an invoice payment recorded offline shows its date and receipt at once and reaches the backend at the next sync',
  { timeout: 300_000 },
  async () => {
    const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
    const invoice = backendRow(
      "SELECT i.id, i.reference, i.total, s.first_name || ' ' || s.last_name AS name FROM invoices i JOIN students s ON s.id = i.student_id WHERE NOT EXISTS (SELECT 1 FROM payments p WHERE p.invoice_id = i.id)",
    )!
    const session = await newSession(app.driver, app.home.launcher)
    try {
      await signInThroughForm(session, admin.email, admin.password)
      await waitFor(session, "return location.pathname === '/dashboard'", 'the dashboard', 60_000)
      // The backend goes down only once the first sync has finished: a pull still finishing
      // could prune the offline write from the mirror again.
      await waitUntil(() => lastFullSync(), 'the first sync to finish', { timeoutMs: 60_000, intervalMs: 250 })
      await waitFor(session, SYNC_IDLE, 'the first sync', 60_000)

      await app.web.pause()
      await session.navigate('talvo://localhost/finance')
      await hasText(session, 'Collection rate')
      await click(session, byText('button', 'Payments'))
      await click(session, "//*[@id='invoice-payment-invoice']")
      await click(
        session,
        `//*[@role='option'][normalize-space()=${JSON.stringify(`${invoice.name} — ${invoice.reference}`)}]`,
      )
      await typeInto(session, '#invoice-payment-amount', '1234')
      await click(session, byText('button', 'Record payment'))
      await hasText(session, 'Payment recorded')

      // Listed with today's date before the backend has seen it.
      // Dates show in the interface language's format.
      const today = await session.execute<string>(
        "return new Date().toLocaleDateString('en', { day: 'numeric', month: 'short', year: 'numeric' })",
      )
      const line = () =>
        session.execute<string>(
          "return [...document.querySelectorAll('[data-testid=receipt-list] li')].find((li) => li.innerText.includes('XAF 1,234'))?.innerText ?? ''",
        )
      const listed = await waitUntil(line, 'the payment in the receipt list')
      assert.ok(listed.includes(today), `listed and dated today: ${listed}`)

      // The toast may cover the row's link; a script click follows it all the same.
      await session.execute(
        "[...document.querySelectorAll('[data-testid=receipt-list] li')].find((li) => li.innerText.includes('XAF 1,234')).querySelector('a').click()",
      )
      await waitFor(session, "return !!document.querySelector('[data-testid=receipt]')", 'the receipt')
      const receiptText = () =>
        session.execute<string>("return document.querySelector('[data-testid=receipt]').innerText")
      assert.ok((await receiptText()).includes(today))
      assert.equal(
        await session.execute("return document.querySelector('[data-testid=receipt-paid-to-date]').innerText"),
        'XAF 1,234',
      )
      assert.equal(
        await session.execute("return document.querySelector('[data-testid=receipt-number]').innerText"),
        '—',
      )

      await app.web.restart()
      await waitFor(
        session,
        "return !![...document.querySelectorAll('button')].find((b) => b.innerText.trim() === 'Sync' && !b.disabled)",
        'the Sync button',
      )
      await clickButton(session, 'Sync')
      const stored = await waitUntil(
        () => backendRow('SELECT * FROM payments WHERE invoice_id = ?1 AND amount = 1234', String(invoice.id)),
        'the payment to reach the backend',
      )
      assert.match(String(stored.receipt_number), /^RCP-\d{6}$/)
      assert.equal(new Date(String(stored.paid_at)).toLocaleDateString(), new Date().toLocaleDateString())
      // The pull brings the backend's number into the open receipt.
      await waitFor(
        session,
        "return document.querySelector('[data-testid=receipt-number]')?.innerText === arguments[0]",
        'the receipt number',
        30_000,
        stored.receipt_number,
      )
    } finally {
      await session.close()
    }
  },
)
