// Registers and marks in real Chromium against the demonstration school: a teacher takes today's
// register on the class page (all present, two absent) and the rows reach the backend with the
// term; the administrator's register page saves once per student with the current term; a
// gradebook assessment's marks with one out-of-range score refused, one cleared score removed,
// the ranking and the CSV.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { readFile } from 'node:fs/promises'
import { DatabaseSync } from 'node:sqlite'
import { join } from 'node:path'
import type { Browser, BrowserContext, Page } from 'playwright-core'
import { launchChromium, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-4821'

const localToday = () => {
  const d = new Date()
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
}

describe('attendance and marks in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser
  let context: BrowserContext
  let page: Page
  let db: DatabaseSync

  const query = <T>(sql: string, ...values: string[]) => db.prepare(sql).all(...values) as T[]

  async function signedIn(email: string): Promise<Page> {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    const page = await context.newPage()
    await signInOnPage(page, web.url, email, DEMO_PASSWORD)
    return page
  }

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    db = new DatabaseSync(join(web.dataDir, 'talvo.db'))
    browser = await launchChromium()
    page = await signedIn(web.demoAccounts.find((a) => a.role === 'admin')!.email)
    context = page.context()
  })

  it("lets a teacher take today's register of their class on the class page", async () => {
    const teacher = web.demoAccounts.find((a) => a.email.startsWith('teacher1@'))!
    const [klass] = query<{ id: string }>(
      'SELECT c.id FROM classes c JOIN teachers t ON t.id = c.teacher_id JOIN profiles p ON p.id = t.profile_id WHERE p.email = ?',
      teacher.email,
    )
    const own = await signedIn(teacher.email)
    try {
      await own.goto(`${web.url}/classes/${klass!.id}`)
      await own.getByRole('tab', { name: 'Attendance' }).click()
      await own.getByRole('button', { name: 'Mark all present' }).click()
      const rows = own.getByRole('tabpanel').locator('ul > li')
      // Not the two the next test marks absent in the same class's register (both list by name).
      await rows.nth(2).getByRole('button', { name: 'Absent' }).click()
      await rows.nth(3).getByRole('button', { name: 'Absent' }).click()
      await own.getByText('All students marked').waitFor()
      await own.getByRole('button', { name: 'Save attendance' }).click()
      await own.getByText('Attendance saved for 10 student(s)').waitFor()
    } finally {
      await own.context().close()
    }
    const term = termOfToday()
    const profile = query<{ id: string }>('SELECT id FROM profiles WHERE email = ?', teacher.email)[0]!.id
    const saved = query<{ status: string; term_id: string; marked_by: string }>(
      'SELECT status, term_id, marked_by FROM attendance WHERE class_id = ? AND date = ?',
      klass!.id,
      localToday(),
    )
    assert.equal(saved.length, 10)
    assert.equal(saved.filter((r) => r.status === 'absent').length, 2)
    assert.ok(saved.every((r) => r.term_id === term && r.marked_by === profile))
  })

  /** A register is filed under the term whose dates hold its day; none between terms. */
  function termOfToday(): string | null {
    const day = localToday()
    return (
      query<{ id: string }>('SELECT id FROM terms WHERE start_date <= ? AND end_date >= ?', day, day)[0]?.id ?? null
    )
  }

  after(async () => {
    db?.close()
    await context?.close()
    await browser?.close()
    await web?.stop()
  })

  it("takes today's register: all present, two absent, saved once per student with the current term", async () => {
    await page.goto(`${web.url}/attendance`)
    const register = page.getByRole('list', { name: 'Register' })
    await register.locator('li').first().waitFor()
    const classId = query<{ id: string }>('SELECT id FROM classes ORDER BY name LIMIT 1')[0]!.id
    const before = query<{ id: string }>(
      'SELECT id FROM attendance WHERE class_id = ? AND date = ?',
      classId,
      localToday(),
    )

    await page.getByRole('button', { name: 'Mark all present' }).click()
    const rows = register.locator('li')
    await rows.nth(0).getByRole('button', { name: 'Absent' }).click()
    await rows.nth(1).getByRole('button', { name: 'Absent' }).click()
    await page.getByText('Unsaved changes').waitFor()
    await page.getByText('10/10').waitFor()
    await page.getByRole('button', { name: 'Save register' }).click()
    await page.getByText('Attendance saved').waitFor()
    await page.getByText('Unsaved changes').waitFor({ state: 'detached' })

    const term = termOfToday()
    const saved = query<{ id: string; status: string; term_id: string }>(
      'SELECT id, status, term_id FROM attendance WHERE class_id = ? AND date = ? ORDER BY id',
      classId,
      localToday(),
    )
    assert.equal(saved.length, 10)
    assert.deepEqual(saved.map((r) => r.status).sort(), [...Array(8).fill('present'), 'absent', 'absent'].sort())
    assert.ok(saved.every((r) => r.term_id === term))
    // A register already stored for the day is updated in place.
    if (before.length)
      assert.deepEqual(
        saved.map((r) => r.id),
        before.map((r) => r.id).sort(),
      )
  })

  it('refuses an out-of-range mark, removes a cleared one, ranks the class and exports the CSV', async () => {
    await page.goto(`${web.url}/gradebook`)
    await page.waitForFunction(() => document.body.innerText.includes('Marks for Class test'))
    const fields = page.locator('input[type="number"][max="20"]')
    await fields.first().waitFor()
    const first = (await fields.nth(0).getAttribute('aria-label'))!
    const second = (await fields.nth(1).getAttribute('aria-label'))!
    // The class subject the page opened on, as its select shows it ("Form 1A · Mathematics").
    const [className, subjectName] = (await page.locator('#gradebook-link').innerText())
      .split(' · ')
      .map((t) => t.trim())
    const link = query<{ id: string }>(
      'SELECT l.id FROM class_subjects l JOIN classes c ON c.id = l.class_id JOIN subjects s ON s.id = l.subject_id WHERE c.name = ? AND s.name = ?',
      className!,
      subjectName!,
    )[0]!.id
    const markOf = (name: string) =>
      query<{ score: number | null }>(
        `SELECT m.score FROM marks m JOIN students s ON s.id = m.student_id JOIN assessments a ON a.id = m.assessment_id
          WHERE s.first_name || ' ' || s.last_name = ? AND a.name = 'Class test' AND a.class_subject_id = ?`,
        name,
        link,
      )
    const secondBefore = markOf(second)

    await page.getByLabel(first, { exact: true }).fill('25')
    await page.getByRole('button', { name: 'Save marks' }).click()
    await page.getByText('Enter a score from 0 to 20').waitFor()
    assert.notEqual(markOf(first)[0]?.score, 25)

    await page.getByLabel(first, { exact: true }).fill('19.5')
    await page.getByLabel(second, { exact: true }).fill('')
    await page.getByText('Unsaved changes').waitFor()
    await page.getByRole('button', { name: 'Save marks' }).click()
    await page.getByText('Marks saved').waitFor()
    assert.ok(secondBefore[0]?.score !== null, 'the cleared student had a stored mark')
    await page.waitForFunction(() => !document.body.innerText.includes('Unsaved changes'))
    assert.deepEqual(
      markOf(first).map((m) => m.score),
      [19.5],
    )
    assert.deepEqual(
      markOf(second).map((m) => m.score),
      [null],
    )

    await page.getByText('Top of class').waitFor()
    const ranking = await page.getByRole('list', { name: 'Subject ranking' }).innerText()
    assert.match(ranking, /^1\s/m)

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Export CSV' }).click(),
    ])
    assert.equal(
      download.suggestedFilename(),
      `gradebook-${`${className} ${subjectName}`.replace(/[^A-Za-z0-9_]+/g, '-').toLowerCase()}-${new Date().toISOString().slice(0, 10)}.csv`,
    )
    const csv = await readFile(await download.path(), 'utf8')
    const [header, top] = csv.split('\n')
    assert.equal(header, 'Position,Student,Class test /20,Mid-term exam /50,Average %')
    assert.match(top!, /^1,/)
    assert.ok(csv.includes(`${first},19.5,`))
  })
})
