// The fee figures inside the real desktop host with the backend stopped: the outstanding-fees page
// and the home's collection card sum the mirror and show what the backend's records give.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { test } from 'node:test'
import { signInAndSync, waitFor } from '../support/desktop-page.ts'
import { newSession } from '../support/webdriver.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'

const DEMO_PASSWORD = 'demo-pass-5817'
const money = (n: number) => `XAF ${new Intl.NumberFormat('en-US', { maximumFractionDigits: 0 }).format(n)}`

const app = demoSchoolDesktop(DEMO_PASSWORD)

type Row = Record<string, unknown>

/** The demonstration school's ledgers as the backend stores them, folded record by record. */
function expectedFigures() {
  const db = new DatabaseSync(join(app.web.dataDir, 'talvo.db'), { readOnly: true })
  try {
    const all = (sql: string) => db.prepare(sql).all() as Row[]
    const amount = (value: unknown) => Number(value ?? 0) || 0
    const net = (c: Row) => Math.max(amount(c.amount_due) - amount(c.discount_amount), 0)
    const term = all('SELECT id FROM terms WHERE is_current = 1')[0]!.id
    const charges = all('SELECT student_id, term_id, amount_due, discount_amount FROM student_fees')
    const payments = all('SELECT student_id, term_id, invoice_id, amount FROM payments')
    const invoiced = all('SELECT total FROM invoices').reduce((s, i) => s + amount(i.total), 0)
    const onInvoice = payments.filter((p) => p.invoice_id)
    const invoiceCollected = onInvoice.reduce((s, p) => s + amount(p.amount), 0)
    const termBilled = charges.reduce((s, c) => s + net(c), 0)
    const termCollected = payments.filter((p) => !p.invoice_id && p.term_id).reduce((s, p) => s + amount(p.amount), 0)

    const billed = new Map<unknown, number>()
    for (const c of charges.filter((c) => c.term_id === term))
      billed.set(c.student_id, (billed.get(c.student_id) ?? 0) + net(c))
    const paid = new Map<unknown, number>()
    for (const p of payments.filter((p) => p.term_id === term && billed.has(p.student_id)))
      paid.set(p.student_id, (paid.get(p.student_id) ?? 0) + amount(p.amount))
    const owed = [...billed].reduce((s, [id, b]) => s + Math.max(b - (paid.get(id) ?? 0), 0), 0)
    return {
      home: {
        collected: invoiceCollected + termCollected,
        outstanding: Math.max(invoiced - invoiceCollected, 0) + Math.max(termBilled - termCollected, 0),
      },
      fees: {
        billed: [...billed.values()].reduce((s, n) => s + n, 0),
        collected: [...paid.values()].reduce((s, n) => s + n, 0),
        owed,
      },
    }
  } finally {
    db.close()
  }
}

test(
  'the fee figures come from the mirror and match the backend while it is stopped',
  { timeout: 300_000 },
  async () => {
    const expected = expectedFigures()
    assert.ok(expected.fees.billed > 0 && expected.home.collected > 0, 'the demonstration school bills and collects')
    const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
    const session = await newSession(app.driver, app.home.launcher)
    try {
      await signInAndSync(session, admin.email, admin.password)
      await app.web.pause()

      await session.navigate('talvo://localhost/dashboard')
      for (const figure of [money(expected.home.collected), money(expected.home.outstanding)])
        await waitFor(
          session,
          `return (document.querySelector('[data-testid=fees-collected]')?.innerText ?? '').includes(${JSON.stringify(figure)})`,
          `${figure} on the home's collection card`,
          30_000,
        )

      await session.navigate('talvo://localhost/fees')
      for (const [testId, value] of [
        ['fees-billed', expected.fees.billed],
        ['fees-collected', expected.fees.collected],
        ['fees-outstanding', expected.fees.owed],
      ] as const)
        await waitFor(
          session,
          `return document.querySelector('[data-testid=${testId}] [data-stat-value]')?.textContent?.trim() === ${JSON.stringify(money(value))}`,
          `${money(value)} as ${testId}`,
          30_000,
        )
    } finally {
      await session.close()
    }
  },
)
