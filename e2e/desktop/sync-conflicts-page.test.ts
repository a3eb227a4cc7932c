// The Sync conflicts page of the real desktop app names the records a second device's register
// won against: the demonstration school's administrator is signed in through the form, another
// device saves a register online, this one takes the same register while the backend is down, and
// the app's own first sync after a reload logs and shows the conflicts.
import assert from 'node:assert/strict'
import { test } from 'node:test'
import { createClient } from '@supabase/supabase-js'
import { atPath, hasText, signInThroughForm, SYNC_IDLE, waitFor } from '../support/desktop-page.ts'
import { inPage, startDataLayer } from '../support/host-data-layer.ts'
import { newSession } from '../support/webdriver.ts'
import type { LocalBackend, SchoolAdmin } from '../../client/data/testing/local-backend.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'
import { storedRows } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-2707'
const DAY = '2025-01-06'
const REGISTER_KEY = 'student_id,class_id,date'

const app = demoSchoolDesktop(DEMO_PASSWORD)

const backendRows = (sql: string, ...values: string[]) =>
  storedRows<Record<string, string>>(app.web.dataDir, sql, ...values)

test('each conflict card names the student, the class and the day', { timeout: 300_000 }, async () => {
  const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
  // Two students of one class, and a day on which nobody took its register.
  const [first, second] = backendRows(
    `SELECT c.id AS class_id, c.name AS class_name, c.school_id, s.id AS student_id,
            s.first_name || ' ' || s.last_name AS student_name
       FROM classes c JOIN enrollments e ON e.class_id = c.id JOIN students s ON s.id = e.student_id
      WHERE NOT EXISTS (SELECT 1 FROM attendance a WHERE a.class_id = c.id AND a.date = ?1)
      ORDER BY c.id, s.id LIMIT 2`,
    DAY,
  )
  assert.ok(first && second && first.class_id === second.class_id, 'a class with two students')
  const register = (status: string) =>
    [first, second].map((row) => ({
      school_id: row.school_id,
      student_id: row.student_id,
      class_id: row.class_id,
      date: DAY,
      status,
    }))

  const session = await newSession(app.driver, app.home.launcher)
  try {
    await signInThroughForm(session, admin.email, admin.password)
    await atPath(session, '/dashboard', 60_000)
    await waitFor(session, SYNC_IDLE, 'the first sync', 60_000)

    // The other device saves the register online; this one, offline, takes the same register.
    const backend = { url: app.web.url, anonKey: app.web.anonKey } as LocalBackend
    await startDataLayer(session, backend, { email: admin.email, password: admin.password } as SchoolAdmin)
    const other = createClient(app.web.url, app.web.anonKey, {
      auth: { persistSession: false, autoRefreshToken: false },
    })
    const { error: signInError } = await other.auth.signInWithPassword({ email: admin.email, password: admin.password })
    assert.equal(signInError, null)
    const { error } = await other.from('attendance').upsert(register('absent'), { onConflict: REGISTER_KEY })
    assert.equal(error, null)
    await app.web.pause()
    await inPage(session, `await d.upsertLocal("attendance", input.rows, input.key);`, {
      rows: register('present'),
      key: REGISTER_KEY,
    })
    await app.web.restart()

    // The app's own sync on opening the page pushes the register and logs what the other device kept.
    await session.navigate('talvo://localhost/sync-conflicts')
    await hasText(session, 'Server version kept', 60_000)
    const day = await session.execute<string>(
      `return new Date(Date.parse(arguments[0] + "T00:00:00Z")).toLocaleDateString("en", { day: "numeric", month: "short", year: "numeric", timeZone: "UTC" })`,
      DAY,
    )
    for (const row of [first, second]) await hasText(session, `${row.student_name} · ${row.class_name} · ${day}`)
    const stored = backendRows(
      'SELECT status FROM attendance WHERE class_id = ?1 AND date = ?2',
      String(first.class_id),
      DAY,
    )
    assert.deepEqual(
      stored.map((row) => row.status),
      ['absent', 'absent'],
    )
  } finally {
    await session.close()
  }
})
