// An administrator's report card inside the real desktop host with the backend stopped: the
// class rank comes from the mirror and is the rank the backend gives for the same student.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { test } from 'node:test'
import { createClient } from '@supabase/supabase-js'
import { signInAndSync, waitFor } from '../support/desktop-page.ts'
import { newSession } from '../support/webdriver.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'

const DEMO_PASSWORD = 'demo-pass-5186'

const app = demoSchoolDesktop(DEMO_PASSWORD)

test('an administrator sees the class rank offline, the same as the backend gives', { timeout: 300_000 }, async () => {
  const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
  const db = new DatabaseSync(join(app.web.dataDir, 'talvo.db'), { readOnly: true })
  const [row] = db
    .prepare(
      `SELECT s.id AS student, e.class_id AS klass, (SELECT id FROM terms WHERE is_current = 1) AS term
       FROM students s JOIN enrollments e ON e.student_id = s.id ORDER BY s.rowid LIMIT 1`,
    )
    .all() as { student: string; klass: string; term: string }[]
  db.close()
  const backend = createClient(app.web.url, app.web.anonKey, {
    auth: { persistSession: false, autoRefreshToken: false },
  })
  await backend.auth.signInWithPassword({ email: admin.email, password: admin.password })
  const { data, error } = await backend.rpc('student_class_rank', {
    _student_id: row!.student,
    _class_id: row!.klass,
    _term_id: row!.term,
  })
  assert.equal(error, null)
  const { rank, graded } = data as { rank: number; graded: number }
  assert.ok(rank >= 1)

  const session = await newSession(app.driver, app.home.launcher)
  try {
    await signInAndSync(session, admin.email, admin.password)
    await app.web.pause()
    await session.navigate(`talvo://localhost/report-cards/${row!.student}`)
    const suffix = ['th', 'st', 'nd', 'rd'][rank % 100 >= 11 && rank % 100 <= 13 ? 0 : rank % 10] ?? 'th'
    await waitFor(
      session,
      `return (document.querySelector('[data-testid=report-card]')?.innerText ?? '').includes(${JSON.stringify(
        `${rank}${suffix} out of ${graded}`,
      )})`,
      `the rank ${rank} of ${graded} on the offline card`,
      30_000,
    )
  } finally {
    await session.close()
  }
})
