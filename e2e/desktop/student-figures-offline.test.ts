// The students list inside the real desktop host with the backend stopped: each student's classes and
// attendance share come from the mirror's per-student counts, and they are what the backend's own
// records give.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { test } from 'node:test'
import { signInAndSync, waitFor } from '../support/desktop-page.ts'
import { newSession } from '../support/webdriver.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'

const app = demoSchoolDesktop('demo-pass-5531')

/** Student id → [classes, attendance share] as the list shows them, from the backend's rows. */
function backendFigures(): Record<string, [string, string]> {
  const db = new DatabaseSync(join(app.web.dataDir, 'talvo.db'), { readOnly: true })
  try {
    const students = db
      .prepare(
        `SELECT s.id AS id,
           (SELECT count(*) FROM attendance a WHERE a.student_id = s.id) AS records,
           (SELECT count(*) FROM attendance a WHERE a.student_id = s.id AND a.status IN ('present', 'late')) AS attended
         FROM students s`,
      )
      .all() as { id: string; records: number; attended: number }[]
    const enrolments = db
      .prepare(
        `SELECT e.student_id AS id, c.name AS name FROM enrollments e JOIN classes c ON c.id = e.class_id
         WHERE c.name <> '' ORDER BY e.student_id, e.id`,
      )
      .all() as { id: string; name: string }[]
    const figures: Record<string, [string, string]> = {}
    for (const s of students) {
      const names = enrolments.filter((e) => e.id === s.id).map((e) => e.name)
      const share = s.records ? `${Math.round((s.attended / s.records) * 100)}%` : 'No records'
      figures[s.id] = [names.length ? names.join(', ') : '—', share]
    }
    return figures
  } finally {
    db.close()
  }
}

test(
  "each student's classes and attendance share come from the mirror as the records give them",
  { timeout: 300_000 },
  async () => {
    const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
    const expected = backendFigures()
    assert.ok(Object.values(expected).some(([classes, share]) => classes !== '—' && share !== 'No records'))
    const session = await newSession(app.driver, app.home.launcher)
    try {
      await signInAndSync(session, admin.email, admin.password)
      await app.web.pause()
      await session.navigate('talvo://localhost/students')
      // The rows on screen (a long list renders only those), by the student each one links to.
      const shown = `return Object.fromEntries([...document.querySelectorAll('tbody tr')].flatMap((row) => {
        const link = row.querySelector('a[href^="/students/"]')
        const cells = [...row.querySelectorAll('td')].map((cell) => cell.innerText.trim().split('\\n')[0])
        return link ? [[link.getAttribute('href').slice('/students/'.length), [cells[2], cells[3]]]] : []
      }))`
      await waitFor(
        session,
        `const shown = (() => { ${shown} })(); const expected = arguments[0]; const ids = Object.keys(shown);
         return ids.length >= 5 && ids.every((id) => JSON.stringify(shown[id]) === JSON.stringify(expected[id]))`,
        'the students list figures',
        90_000,
        expected,
      ).catch(async (error: Error) => {
        const rows = await session.execute<Record<string, unknown>>(shown)
        assert.deepEqual(rows, Object.fromEntries(Object.keys(rows).map((id) => [id, expected[id]])), error.message)
      })
    } finally {
      await session.close()
    }
  },
)
