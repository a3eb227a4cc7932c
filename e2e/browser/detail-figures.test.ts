// A class's page, a teacher's page and a report card count their figures for that record alone, and
// they are the figures the demonstration school's stored records give; the roster's enrol picker
// lists the school's students once it opens; a class's marks tab shows a learner's mark recorded
// under another class.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { createClient, type SupabaseClient } from '@supabase/supabase-js'
import type { Browser, Page } from 'playwright-core'
import { launchChromium, signInOnPage } from '../support/chromium.ts'
import { detailFigures, SHOWN_FIGURES, type DetailFigures } from '../support/detail-figures.ts'
import { startWebDeployment, type WebDeployment, storedRows } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-6143'

describe('detail pages count their own figures, in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser
  let page: Page
  let db: SupabaseClient
  let expected: DetailFigures

  const shown = () => page.evaluate<Record<string, string>>(`(() => { ${SHOWN_FIGURES} })()`)
  /** Waits until the page's cards hold `figures`; fails with what they held instead. */
  async function cardsShow(figures: Record<string, string>) {
    const holds = (cards: Record<string, string>) =>
      Object.entries(figures).every(([label, value]) => cards[label] === value)
    for (let tries = 0; tries < 200; tries++) {
      if (holds(await shown())) return
      await new Promise((done) => setTimeout(done, 100))
    }
    assert.deepEqual(await shown(), figures)
  }
  const open = (path: string) =>
    page.evaluate((to) => {
      window.history.pushState({}, '', to)
      window.dispatchEvent(new PopStateEvent('popstate', { state: {} }))
    }, path)

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    expected = detailFigures(web.dataDir)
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

  it("shows a class's learners, subjects and attended share as the records give them", async () => {
    assert.notEqual(expected.classCards.Attendance, '—')
    await open(`/classes/${expected.classId}`)
    await cardsShow(expected.classCards)
  })

  it("shows a teacher's classes, learners, periods and attended share as the records give them", async () => {
    assert.notEqual(expected.teacherCards['On the timetable'], '0')
    await open(`/teachers/${expected.teacherId}`)
    await page.getByText(expected.teacherSummary, { exact: true }).waitFor()
    await cardsShow(expected.teacherCards)
  })

  it("shows the term's attendance on a report card as the student's records give it", async () => {
    await open(`/report-cards/${expected.studentId}`)
    await page.getByText(expected.cardAttendance.days, { exact: true }).first().waitFor()
    await cardsShow({ Attendance: expected.cardAttendance.rate })
  })

  it("lists the school's students who are not in the class once the enrol picker opens", async () => {
    const [outside] = storedRows<{ name: string }>(
      web.dataDir,
      `SELECT first_name || ' ' || last_name AS name FROM students
       WHERE id NOT IN (SELECT student_id FROM enrollments WHERE class_id = ?) ORDER BY last_name, id LIMIT 1`,
      expected.classId,
    )
    assert.ok(outside)
    await open(`/classes/${expected.classId}`)
    await page.getByTestId('roster').getByRole('combobox', { name: 'Add a student…' }).click()
    await page.getByRole('option', { name: outside.name, exact: true }).waitFor()
    await page.keyboard.press('Escape')
  })

  it("shows a learner's mark recorded under another class in the class's marks tab", async () => {
    // The tab opens on the class's first subject by name and the first assessment type.
    const [mark] = storedRows<{
      school_id: string
      student_id: string
      name: string
      other: string
      subject_id: string
    }>(
      web.dataDir,
      `SELECT e.school_id, e.student_id, s.first_name || ' ' || s.last_name AS name,
         (SELECT id FROM classes WHERE id <> e.class_id ORDER BY name LIMIT 1) AS other,
         (SELECT cs.subject_id FROM class_subjects cs JOIN subjects j ON j.id = cs.subject_id
          WHERE cs.class_id = e.class_id ORDER BY j.name LIMIT 1) AS subject_id
       FROM enrollments e JOIN students s ON s.id = e.student_id WHERE e.class_id = ? ORDER BY s.id LIMIT 1`,
      expected.classId,
    )
    const [setup] = storedRows<{ term_id: string; type_id: string }>(
      web.dataDir,
      `SELECT (SELECT id FROM terms WHERE is_current = 1) AS term_id,
         (SELECT id FROM assessment_types ORDER BY created_at, id LIMIT 1) AS type_id`,
    )
    assert.ok(mark?.other && mark.subject_id && setup?.term_id && setup.type_id)
    const { error } = await db.from('marks').upsert(
      {
        school_id: mark.school_id,
        student_id: mark.student_id,
        class_id: mark.other,
        subject_id: mark.subject_id,
        term_id: setup.term_id,
        assessment_type_id: setup.type_id,
        score: 13.5,
        max_score: 20,
      },
      { onConflict: 'student_id,subject_id,term_id,assessment_type_id' },
    )
    assert.equal(error, null)

    await open(`/classes/${expected.classId}`)
    await page.getByRole('tab', { name: 'Marks', exact: true }).click()
    const field = page.getByRole('spinbutton', { name: mark.name, exact: true })
    await page.waitForFunction(
      (name) =>
        [...document.querySelectorAll<HTMLInputElement>('input[type=number]')].some(
          (input) => input.getAttribute('aria-label') === name && input.value === '13.5',
        ),
      mark.name,
      { timeout: 30_000 },
    )
    assert.equal(await field.inputValue(), '13.5')
  })
})
