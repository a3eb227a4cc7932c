// Deletes that would take records of value, in Chromium against the demonstration school: each
// asks first, the backend refuses, the page says what holds the record, and the record stays.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import type { Browser, Page } from 'playwright-core'
import { launchChromium, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-4821'

describe('refused deletes in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser
  let admin: Page
  let db: DatabaseSync

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    browser = await launchChromium()
    db = new DatabaseSync(join(web.dataDir, 'talvo.db'), { readOnly: true })
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 } })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    admin = await context.newPage()
    const { email } = web.demoAccounts.find((a) => a.role === 'admin')!
    await signInOnPage(admin, web.url, email, DEMO_PASSWORD)
  })

  after(async () => {
    db?.close()
    await browser?.close()
    await web?.stop()
  })

  const count = (sql: string, ...values: string[]) => (db.prepare(sql).get(...values) as { n: number }).n
  const exists = (table: string, id: string) => count(`SELECT count(*) AS n FROM "${table}" WHERE id = ?`, id) === 1

  /** Confirms the open dialog after checking what it says goes or stays. */
  async function confirmNaming(body: string) {
    const dialog = admin.getByTestId('confirm-dialog')
    await dialog.getByText(body).waitFor()
    await dialog.getByTestId('confirm-action').click()
    await dialog.waitFor({ state: 'detached' })
  }

  it('keeps the current term with its marks and remarks, saying what holds it', async () => {
    const term = db.prepare('SELECT id, name FROM terms WHERE is_current = 1').get() as { id: string; name: string }
    const marks = count('SELECT count(*) AS n FROM marks WHERE term_id = ?', term.id)
    const remarks = count('SELECT count(*) AS n FROM report_remarks WHERE term_id = ?', term.id)
    assert.ok(marks > 1 && remarks > 1, 'the demonstration term holds marks and remarks')

    await admin.goto(`${web.url}/settings`)
    const row = admin.getByTestId('term').filter({ hasText: term.name })
    await row.getByRole('button', { name: 'Delete term' }).click()
    await confirmNaming('Assessments, fee items, charges, payments and attendance of this term stay, without a term.')
    await admin
      .getByText(
        `This term has ${marks} marks and ${remarks} report remarks. Delete or move them first; they are not deleted with it.`,
      )
      .waitFor()
    assert.ok(exists('terms', term.id))
    assert.equal(count('SELECT count(*) AS n FROM marks WHERE term_id = ?', term.id), marks)
    await row.waitFor()
  })

  it('keeps a student with payments, whose confirmation named what would go with them', async () => {
    const student = db
      .prepare(
        `SELECT s.id, s.first_name || ' ' || s.last_name AS name, count(p.id) AS n FROM students s
         JOIN payments p ON p.student_id = s.id GROUP BY s.id ORDER BY s.rowid LIMIT 1`,
      )
      .get() as { id: string; name: string; n: number }
    await admin.goto(`${web.url}/students`)
    await admin.getByPlaceholder('Search students…').fill(student.name)
    const row = admin.locator('tbody tr', { hasText: student.name })
    await row.getByRole('button', { name: 'Delete' }).click()
    await confirmNaming(
      'Their marks, attendance records, report remarks, charges and invoices are deleted with them. This cannot be undone.',
    )
    const payments = student.n === 1 ? '1 payment' : `${student.n} payments`
    await admin
      .getByText(
        `This student has ${payments}. Payments stay in the school's accounts, so a student with payments cannot be deleted.`,
      )
      .waitFor()
    assert.ok(exists('students', student.id))
    await row.waitFor()
  })

  it('asks nothing of the backend when answered no, and keeps a fee item that holds charges', async () => {
    const item = db.prepare("SELECT id FROM fee_items WHERE name = 'Registration'").get() as { id: string }
    const charges = count('SELECT count(*) AS n FROM student_fees WHERE fee_item_id = ?', item.id)
    const deletes = () => count("SELECT count(*) AS n FROM audit_log WHERE action = 'delete'")
    const before = deletes()
    await admin.goto(`${web.url}/settings`)
    const remove = admin.locator('[data-fee-item="Registration"]').getByRole('button', { name: 'Delete fee item' })
    await remove.click()
    const dialog = admin.getByTestId('confirm-dialog')
    await dialog.getByText('Invoice lines that name it keep their amounts.').waitFor()
    await dialog.getByRole('button', { name: 'Cancel' }).click()
    await dialog.waitFor({ state: 'detached' })
    assert.equal(deletes(), before)

    await remove.click()
    await confirmNaming('Invoice lines that name it keep their amounts.')
    await admin
      .getByText(`This fee item has ${charges} charges. Delete or move them first; they are not deleted with it.`)
      .waitFor()
    assert.ok(exists('fee_items', item.id))
    assert.equal(count('SELECT count(*) AS n FROM student_fees WHERE fee_item_id = ?', item.id), charges)
  })
})
