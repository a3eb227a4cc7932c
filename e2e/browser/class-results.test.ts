// One class result on every screen, in real Chromium against the demonstration school: a
// student's overall average and class rank read off her report card, the report batches page
// and the honour roll are the same figure, and the figure is the one her stored marks give.
// Also: a failed honour-roll or class-rank read shows its error with a way to try again.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { DatabaseSync } from 'node:sqlite'
import { join } from 'node:path'
import type { Browser, Page } from 'playwright-core'
import { launchChromium, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-7310'
const round2 = (x: number) => Math.round(x * 100) / 100

describe('class results agree on every screen', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser
  let db: DatabaseSync

  async function signedIn(role: string): Promise<Page> {
    const account = web.demoAccounts.find((a) => a.role === role)!
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    const page = await context.newPage()
    await signInOnPage(page, web.url, account.email, DEMO_PASSWORD)
    return page
  }

  // The worked example, from the stored rows: in the class and the current term, each subject's
  // weighted percentage of the class's marks (a type's weight, else the assessment's, else 1;
  // out of the assessment's maximum, else the mark's), the class subjects' coefficient-weighted
  // overall, and shared places.
  function expectedStanding(classId: string, termId: string) {
    const averages = db
      .prepare(
        `SELECT m.student_id AS student, coalesce(m.subject_id, cs.subject_id) AS subject,
           sum(CAST(m.score AS REAL) / coalesce(a.max_score, m.max_score, 20) * 100 * coalesce(t.weight, a.weight, 1))
             / sum(coalesce(t.weight, a.weight, 1)) AS average
         FROM marks m LEFT JOIN assessments a ON a.id = m.assessment_id
           LEFT JOIN class_subjects cs ON cs.id = a.class_subject_id
           LEFT JOIN assessment_types t ON t.id = m.assessment_type_id
         WHERE m.score IS NOT NULL AND coalesce(m.class_id, cs.class_id) = ?
           AND (coalesce(m.term_id, a.term_id) IS NULL OR coalesce(m.term_id, a.term_id) = ?)
         GROUP BY 1, 2`,
      )
      .all(classId, termId) as { student: string; subject: string; average: number }[]
    const links = db.prepare('SELECT subject_id, coefficient FROM class_subjects WHERE class_id = ?').all(classId) as {
      subject_id: string
      coefficient: number
    }[]
    const students = db.prepare('SELECT student_id FROM enrollments WHERE class_id = ?').all(classId) as {
      student_id: string
    }[]
    const overall = new Map<string, number>()
    for (const { student_id: id } of students) {
      let sum = 0
      let coefficients = 0
      for (const link of links) {
        const line = averages.find((a) => a.student === id && a.subject === link.subject_id)
        if (!line) continue
        sum += round2(line.average) * link.coefficient
        coefficients += link.coefficient
      }
      if (coefficients > 0) overall.set(id, round2(sum / coefficients))
    }
    const values = [...overall.values()]
    const rank = (id: string) => 1 + values.filter((v) => v > overall.get(id)!).length
    return { overall, rank, graded: values.length }
  }

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    db = new DatabaseSync(join(web.dataDir, 'talvo.db'))
    browser = await launchChromium()
  })

  after(async () => {
    await browser?.close()
    db?.close()
    await web?.stop()
  })

  it('reads one overall and rank off the report card, the report batches and the honour roll', async () => {
    const [klass] = db.prepare("SELECT id, name FROM classes WHERE name = 'Form 1A'").all() as {
      id: string
      name: string
    }[]
    const [term] = db.prepare('SELECT id FROM terms WHERE is_current = 1').all() as { id: string }[]
    const expected = expectedStanding(klass!.id, term!.id)
    const byRank = [...expected.overall.keys()].sort((a, b) => expected.rank(a) - expected.rank(b))
    // Amara Mbarga (the first student of the school) and whoever tops her class.
    const [amara] = db
      .prepare("SELECT id FROM students WHERE first_name = 'Amara' AND last_name = 'Mbarga' ORDER BY rowid LIMIT 1")
      .all() as { id: string }[]
    const worked = [...new Set([amara!.id, byRank[0]!])]
    const name = (id: string) => {
      const [row] = db.prepare('SELECT first_name, last_name FROM students WHERE id = ?').all(id) as {
        first_name: string
        last_name: string
      }[]
      return `${row!.first_name} ${row!.last_name}`
    }
    const outOf20 = (id: string) => round2((expected.overall.get(id)! / 100) * 20).toFixed(2)

    const page = await signedIn('admin')
    for (const id of worked) {
      await page.goto(`${web.url}/report-cards/${id}`)
      const card = page.getByTestId('report-card')
      await card.getByText(/\d+(st|nd|rd|th) out of \d+/).waitFor()
      const printed = await card.innerText()
      assert.match(printed, new RegExp(`Overall average\\s+${outOf20(id)} / 20`, 'i'), name(id))
      const rank = printed.match(/Class rank\s+(\d+)(?:st|nd|rd|th) out of (\d+)/i)
      assert.deepEqual([Number(rank?.[1]), Number(rank?.[2])], [expected.rank(id), expected.graded], name(id))
    }

    await page.goto(`${web.url}/reports`)
    await page.locator('#reports-class').click()
    await page.getByRole('option', { name: klass!.name, exact: true }).click()
    for (const id of worked) {
      const summary = page
        .getByTestId('report-batch-card')
        .filter({ has: page.locator(`a[href$="/report-cards/${id}"]`) })
      await summary.getByText(/\d+ of \d+/).waitFor()
      const text = await summary.innerText()
      assert.match(text, new RegExp(`Overall average\\s+${outOf20(id)} / 20`, 'i'), name(id))
      assert.match(text, new RegExp(`Class position\\s+${expected.rank(id)} of ${expected.graded}`, 'i'), name(id))
    }
    await page.context().close()

    // The honour roll as a family sees it: the class's best three, each with the same figure.
    const family = await signedIn('parent')
    await family.goto(`${web.url}/honour-roll`)
    const roll = family.getByTestId('honour-roll-class').filter({ hasText: klass!.name })
    await roll.waitFor()
    const shown = await roll.locator('li').allInnerTexts()
    assert.deepEqual(
      shown.map((line) => line.replace(/\s+/g, ' ').trim()),
      byRank.slice(0, 3).map((id) => {
        const medal = ['🥇', '🥈', '🥉'][expected.rank(id) - 1]
        return `${medal}${name(id)} ${expected.overall.get(id)!.toFixed(1)}%`
      }),
    )
    await family.context().close()
  })

  it('shows a failed honour-roll read as an error with a retry, then the roll', async () => {
    const page = await signedIn('student')
    let fail = true
    await page.route('**/rest/v1/rpc/honour_roll', (route) =>
      fail
        ? route.fulfill({ status: 503, contentType: 'application/json', body: '{"message":"Service unavailable"}' })
        : route.continue(),
    )
    await page.goto(`${web.url}/honour-roll`)
    await page.getByText("This page didn't load").waitFor()
    await page.getByText('Service unavailable').waitFor()
    assert.equal(await page.getByText('No results yet').count(), 0)
    fail = false
    await page.getByRole('button', { name: 'Try again' }).click()
    await page.getByTestId('honour-roll-class').first().waitFor()
    await page.context().close()
  })

  it("shows a failed class-rank read on a family's report card as an error with a retry", async () => {
    const page = await signedIn('parent')
    const parent = web.demoAccounts.find((a) => a.role === 'parent')!
    const [child] = db
      .prepare(
        `SELECT g.student_id AS id FROM guardian_links g JOIN profiles p ON p.id = g.parent_profile_id
         WHERE p.email = ? LIMIT 1`,
      )
      .all(parent.email) as { id: string }[]
    let fail = true
    await page.route('**/rest/v1/rpc/student_class_rank', (route) =>
      fail
        ? route.fulfill({ status: 503, contentType: 'application/json', body: '{"message":"Service unavailable"}' })
        : route.continue(),
    )
    await page.goto(`${web.url}/report-cards/${child!.id}`)
    const rank = page.getByTestId('class-rank')
    await rank.getByText("The class rank didn't load: Service unavailable").waitFor()
    fail = false
    await rank.getByRole('button', { name: 'Try again' }).click()
    await rank.getByText(/out of \d+ graded learners/).waitFor()
    await page
      .getByTestId('report-card')
      .getByText(/\d+(st|nd|rd|th) out of \d+/)
      .waitFor()
    await page.context().close()
  })
})
