// The register inside the real desktop host, on the mirror and the outbox: a choice typed but not
// saved survives a sync run that brings fresh data for the same day, and a register saved while
// the backend is stopped reaches it, with the current term, at the next sync.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { test } from 'node:test'
import { createClient } from '@supabase/supabase-js'
import { waitForValue, waitUntil } from '../support/wait.ts'
import {
  atPath,
  clickButton,
  hasText,
  mirrorCount,
  signInThroughForm,
  typeInto,
  waitFor,
} from '../support/desktop-page.ts'
import { newSession, type Session } from '../support/webdriver.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'

const DEMO_PASSWORD = 'demo-pass-6142'

function backendRows<T>(sql: string, ...values: string[]): T[] {
  const db = new DatabaseSync(join(app.web.dataDir, 'talvo.db'))
  try {
    db.exec('PRAGMA busy_timeout = 5000')
    return db.prepare(sql).all(...values) as T[]
  } finally {
    db.close()
  }
}

const app = demoSchoolDesktop(DEMO_PASSWORD)

// The register's rows: the student's name and the status chip that is pressed.
const registerRows = (session: Session) =>
  session.execute<{ name: string; pressed: string | null }[]>(
    `return [...document.querySelectorAll('ul[aria-label="Register"] > li')].map((li) => ({
       name: li.dataset.student,
       pressed: li.querySelector('button[aria-pressed="true"]')?.getAttribute("aria-label") ?? null,
     }));`,
  )

const chooseStatus = (session: Session, row: number, status: string) =>
  session.execute(
    `document.querySelectorAll('ul[aria-label="Register"] > li')[arguments[0]].querySelector('button[aria-label="' + arguments[1] + '"]').click();`,
    row,
    status,
  )

const SYNC_BUTTON = "[...document.querySelectorAll('button')].find((b) => b.innerText.trim() === 'Sync' && !b.disabled)"

const syncIdle = (session: Session) => waitFor(session, `return !!${SYNC_BUTTON}`, 'the Sync button', 180_000)

// Presses Sync as soon as no run is in progress (the engine also runs on its own).
const startSync = (session: Session) =>
  waitFor(session, `const button = ${SYNC_BUTTON}; button?.click(); return !!button;`, 'a sync to start', 60_000)

test(
  'a typed register survives a sync run, and one saved offline reaches the backend at the next sync',
  { timeout: 300_000 },
  async () => {
    const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
    const session = await newSession(app.driver, app.home.launcher)
    try {
      await signInThroughForm(session, admin.email, admin.password)
      await atPath(session, '/dashboard', 60_000)
      await syncIdle(session)
      assert.ok(mirrorCount(app.home, 'attendance') > 0, 'the first pull filled the attendance mirror')

      await session.navigate('talvo://localhost/attendance')
      await waitFor(
        session,
        'return document.querySelectorAll(\'ul[aria-label="Register"] > li\').length === 10',
        'the register',
      )
      // A fresh date: nothing stored yet, so every choice is the user's own.
      await typeInto(session, '#attendance-date', '2026-02-02')
      await waitFor(session, "return document.body.innerText.includes('0/10')", 'an empty day')
      await clickButton(session, 'Mark all present')
      await chooseStatus(session, 0, 'Absent')
      await hasText(session, 'Unsaved changes')
      const typed = await registerRows(session)

      // Meanwhile another device registers one student of that class for the same day.
      const [first, second] = typed
      const classId = backendRows<{ id: string }>('SELECT id FROM classes ORDER BY name LIMIT 1')[0]!.id
      const other = backendRows<{ id: string }>(
        "SELECT s.id FROM students s JOIN enrollments e ON e.student_id = s.id WHERE e.class_id = ? AND s.first_name || ' ' || s.last_name = ?",
        classId,
        second!.name,
      )[0]!.id
      const schoolId = backendRows<{ id: string }>('SELECT id FROM schools')[0]!.id
      const otherDevice = createClient(app.web.url, app.web.anonKey, {
        auth: { persistSession: false, autoRefreshToken: false },
      })
      await otherDevice.auth.signInWithPassword({ email: admin.email, password: admin.password })
      const written = await otherDevice
        .from('attendance')
        .insert({ school_id: schoolId, student_id: other, class_id: classId, date: '2026-02-02', status: 'late' })
      assert.equal(written.error, null)

      await startSync(session)
      await waitUntil(
        () => mirrorCount(app.home, 'attendance', "json_extract(data, '$.date') = '2026-02-02'") > 0,
        "the sync to bring the other device's row",
      )
      await syncIdle(session)
      await hasText(session, 'Unsaved changes')
      assert.deepEqual(await registerRows(session), typed, 'the sync run kept every typed choice')

      await app.web.pause()
      await clickButton(session, 'Save register')
      await hasText(session, 'Attendance saved')
      assert.ok(mirrorCount(app.home, 'outbox', "table_name = 'attendance'") > 0, 'the register waits in the outbox')

      await app.web.restart()
      await startSync(session)
      // Filed under the term whose dates hold the register's day (none between terms).
      const term =
        backendRows<{ id: string }>(
          "SELECT id FROM terms WHERE start_date <= '2026-02-02' AND end_date >= '2026-02-02'",
        )[0]?.id ?? null
      const saved = await waitForValue(
        () =>
          backendRows<{ status: string; term_id: string | null; name: string }>(
            "SELECT a.status, a.term_id, s.first_name || ' ' || s.last_name AS name FROM attendance a JOIN students s ON s.id = a.student_id WHERE a.class_id = ? AND a.date = '2026-02-02'",
            classId,
          ),
        (rows) => rows.length === 10,
        "the register's ten rows on the backend",
      )
      const conflicts = mirrorCount(app.home, 'conflict_log')
      assert.equal(conflicts, 0, 'no conflict logged')
      assert.equal(saved.length, 10, "one row per student, the other device's row updated in place")
      assert.equal(saved.find((r) => r.name === first!.name)?.status, 'absent')
      assert.equal(saved.find((r) => r.name === second!.name)?.status, 'present')
      assert.ok(
        saved.every((r) => r.term_id === term),
        "every row carries the term of the register's day",
      )
    } finally {
      await session.close()
    }
  },
)
