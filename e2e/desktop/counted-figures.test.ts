// The classes list inside the real desktop host counts each class's learners and attended share from
// the mirror's grouped counts, and they are the figures the backend's own records give.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { test } from 'node:test'
import { atPath, signInThroughForm, waitFor } from '../support/desktop-page.ts'
import { newSession } from '../support/webdriver.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'

const app = demoSchoolDesktop('demo-pass-7719')

/** Class name → [learners, attended share as the list shows it], tallied from the backend's rows. */
function backendFigures(): Record<string, [string, string]> {
  const db = new DatabaseSync(join(app.web.dataDir, 'talvo.db'), { readOnly: true })
  try {
    const rows = db
      .prepare(
        `SELECT c.name AS name,
           (SELECT count(*) FROM enrollments e WHERE e.class_id = c.id) AS learners,
           (SELECT count(*) FROM attendance a WHERE a.class_id = c.id) AS records,
           (SELECT count(*) FROM attendance a WHERE a.class_id = c.id AND a.status IN ('present', 'late')) AS attended
         FROM classes c`,
      )
      .all() as { name: string; learners: number; records: number; attended: number }[]
    return Object.fromEntries(
      rows.map((row) => [
        row.name,
        [String(row.learners), row.records ? `${Math.round((row.attended / row.records) * 100)}%` : '—'],
      ]),
    )
  } finally {
    db.close()
  }
}

test(
  "each class's learners and attended share come from the mirror as the records give them",
  { timeout: 300_000 },
  async () => {
    const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
    const expected = backendFigures()
    assert.ok(Object.values(expected).some(([, rate]) => rate !== '—'))
    const session = await newSession(app.driver, app.home.launcher)
    try {
      await signInThroughForm(session, admin.email, admin.password)
      await atPath(session, '/dashboard', 60_000)
      await session.execute("history.pushState({}, '', '/classes'); dispatchEvent(new PopStateEvent('popstate'))")
      const shown = `return Object.fromEntries([...document.querySelectorAll('[data-testid=class-row]')].map((row) => {
      const cells = [...row.querySelectorAll('td')].map((cell) => cell.innerText.trim())
      return [cells[0], [cells[5], cells[6]]]
    }))`
      await waitFor(
        session,
        `const shown = (() => { ${shown} })(); const expected = arguments[0];
       return Object.keys(expected).every((name) => JSON.stringify(shown[name]) === JSON.stringify(expected[name]))`,
        'the classes list figures',
        90_000,
        expected,
      ).catch(async (error: Error) => {
        assert.deepEqual(await session.execute(shown), expected, error.message)
      })
    } finally {
      await session.close()
    }
  },
)
