// The dashboard's and the classes list's attendance figures, now counted by the backend, match the
// figures tallied from the demonstration school's records themselves.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { createClient, type SupabaseClient } from '@supabase/supabase-js'
import type { Browser, Page } from 'playwright-core'
import { readKeysetPages } from '../../client/data/hooks/paged-read.ts'
import { launchChromium, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-5307'
type Row = Record<string, unknown>

const localDay = (now = new Date()) =>
  `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`
const percent = (part: number, whole: number) => Math.round((part / whole) * 100)

describe('figures counted where the records are, in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser
  let page: Page
  let db: SupabaseClient

  const every = (table: string, columns: string) =>
    readKeysetPages<Row>((afterId, size, counted) => {
      let request = db.from(table).select(`id, ${columns}`, counted ? { count: 'exact' } : undefined)
      if (afterId !== null) request = request.gt('id', afterId)
      return request.order('id', { ascending: true }).limit(size)
    })

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    const admin = web.demoAccounts.find((account) => account.role === 'admin')!
    db = createClient(web.url, web.anonKey, { auth: { persistSession: false } })
    assert.equal((await db.auth.signInWithPassword({ email: admin.email, password: DEMO_PASSWORD })).error, null)
    browser = await launchChromium()
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 } })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    page = await context.newPage()
    await signInOnPage(page, web.url, admin.email, DEMO_PASSWORD)
  })

  after(async () => {
    await browser?.close()
    await web?.stop()
  })

  it("shows today's records and present share as the records give them", async () => {
    const today = localDay()
    // A register of today with every status, so the day is never empty whenever the suite runs.
    const enrolments = (await every('enrollments', 'school_id, student_id, class_id')).slice(0, 6)
    const statuses = ['present', 'present', 'late', 'absent', 'excused', 'present']
    const { error } = await db.from('attendance').upsert(
      enrolments.map((row, i) => ({
        school_id: row.school_id,
        student_id: row.student_id,
        class_id: row.class_id,
        date: today,
        status: statuses[i],
      })),
      { onConflict: 'student_id,class_id,date' },
    )
    assert.equal(error, null)
    const todays = (await every('attendance', 'date, status')).filter((row) => row.date === today)
    const present = todays.filter((row) => row.status === 'present').length
    assert.ok(todays.length >= enrolments.length)

    await page.goto(`${web.url}/dashboard`)
    const card = page.getByTestId('attendance-today')
    await card.getByText(`${todays.length} records today`).waitFor()
    await card.getByText(`${percent(present, todays.length)}%`, { exact: true }).waitFor()
  })

  it("shows each class's learners and attended share as the records give them", async () => {
    const [classes, enrolments, attendance] = await Promise.all([
      every('classes', 'name'),
      every('enrollments', 'class_id'),
      every('attendance', 'class_id, status'),
    ])
    await page.goto(`${web.url}/classes`)
    const rows = page.getByTestId('class-row')
    await rows.first().waitFor()
    for (const klass of classes.slice(0, 4)) {
      const learners = enrolments.filter((row) => row.class_id === klass.id).length
      const records = attendance.filter((row) => row.class_id === klass.id)
      const attended = records.filter((row) => row.status === 'present' || row.status === 'late').length
      const row = rows.filter({ hasText: String(klass.name) }).first()
      const cells = row.locator('td')
      await cells.nth(5).getByText(String(learners), { exact: true }).waitFor()
      const rate = records.length ? `${percent(attended, records.length)}%` : '—'
      await cells.nth(6).getByText(rate, { exact: true }).waitFor()
    }
  })
})
