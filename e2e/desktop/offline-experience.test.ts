// A school's day through an outage in the real desktop host: a settings visit writes nothing, the
// app reopens from its stored session while the backend is stopped and sends what was changed
// meanwhile once the backend is back, without a new sign-in, and the pages that read from the
// server say that they need a connection.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { test } from 'node:test'
import { atPath, hasText, mirrorCount, signInThroughForm, typeInto, waitFor } from '../support/desktop-page.ts'
import { newSession, type Session } from '../support/webdriver.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'
import { storedRows } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-5126'
const SYNC_STATUS = "document.querySelector('[data-sync-status]')?.getAttribute('data-sync-status')"

let session: Session | undefined

const app = demoSchoolDesktop(DEMO_PASSWORD, { cleanUp: async () => session?.close() })

const backendRow = <T>(sql: string): T => storedRows<T>(app.web.dataDir, sql)[0]!

const school = () => backendRow<{ name: string; updated_at: string }>('SELECT name, updated_at FROM schools LIMIT 1')
const studentCount = () => backendRow<{ n: number }>('SELECT count(*) AS n FROM students').n

const studentsShown = () =>
  `return document.querySelector('[data-testid=count-students]')?.innerText.trim() === ${JSON.stringify(String(studentCount()))}`

const syncStatusIs = (status: string, what: string, timeoutMs = 60_000) =>
  waitFor(session!, `return ${SYNC_STATUS} === ${JSON.stringify(status)}`, what, timeoutMs)

async function openApp(): Promise<Session> {
  session = await newSession(app.driver, app.home.launcher)
  return session
}

async function closeApp(): Promise<void> {
  await session?.close()
  session = undefined
  assert.equal(await app.home.exitStatus(), 0)
}

test('signed in and synced, a visit of the settings page writes nothing', { timeout: 600_000 }, async () => {
  const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
  const page = await openApp()
  await signInThroughForm(page, admin.email, admin.password)
  await atPath(page, '/dashboard', 60_000)
  // The home waits for the first pull instead of showing an empty school, then the banner goes.
  await waitFor(page, studentsShown(), 'the students on the home page', 120_000)
  await waitFor(
    page,
    `return ${SYNC_STATUS} === 'idle' && !document.querySelector('[data-first-sync]')`,
    'the end of the first sync',
    120_000,
  )
  const before = school()

  await page.navigate('talvo://localhost/settings')
  await waitFor(page, `return document.querySelector('#sp-name')?.value === ${JSON.stringify(before.name)}`, 'the form')
  // Well past the autosave's delay: an unchanged form must not have queued or sent anything.
  await new Promise((resolve) => setTimeout(resolve, 4000))
  assert.equal(mirrorCount(app.home, 'outbox'), 0)
  assert.equal(school().updated_at, before.updated_at)
})

test(
  'reopened while the backend is stopped, the app opens signed in from the mirror and sends the waiting change once the backend is back',
  { timeout: 600_000 },
  async () => {
    await closeApp()
    await app.web.pause()
    const page = await openApp()
    // The host opens at its start page, which sends a stored session to the dashboard.
    await atPath(page, '/dashboard', 60_000)
    await waitFor(page, studentsShown(), 'the students from the mirror')
    await syncStatusIs('offline', 'the Sync button saying offline')
    await hasText(page, 'Offline')

    const renamed = `${school().name} (offline edit)`
    await page.navigate('talvo://localhost/settings')
    await waitFor(page, "return !!document.querySelector('#sp-name')?.value", 'the form')
    await typeInto(page, '#sp-name', renamed)
    await waitFor(page, "return document.querySelector('[data-pending-count]')?.innerText.includes('1')", '1 waiting')
    assert.equal(mirrorCount(app.home, 'outbox'), 1)

    await app.web.restart()
    // No new sign-in: the engine notices the backend on its own and sends the change.
    await waitFor(page, "return !document.querySelector('[data-pending-count]')", 'the change sent', 90_000)
    assert.equal(school().name, renamed)
    await syncStatusIs('idle', 'the Sync button back to Sync')
    assert.equal(await page.execute<string>('return location.pathname'), '/settings')
  },
)

test('offline, every page that reads from the server says it needs a connection', { timeout: 600_000 }, async () => {
  const page = session!
  await app.web.pause()
  const pages: Array<[string, RegExp]> = [
    ['/messages', /No conversations|No contacts/],
    ['/library', /No resources yet/],
    ['/audit-log', /No activity recorded yet/],
    ['/honour-roll', /No results yet/],
    ['/verify/ABCD2345', /Not verified/],
  ]
  for (const [path, falseEmptyState] of pages) {
    await page.navigate(`talvo://localhost${path}`)
    await waitFor(page, "return !!document.querySelector('[data-needs-connection]')", `"Needs a connection" on ${path}`)
    await hasText(page, 'Needs a connection')
    const text = await page.execute<string>('return document.body.innerText')
    assert.doesNotMatch(text, falseEmptyState, `${path} shows no empty state for a read that failed`)
  }
})

test(
  'a session the backend no longer accepts signs out when the backend returns, and its waiting change goes after the next sign-in',
  { timeout: 600_000 },
  async () => {
    const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
    const page = session!
    const renamed = `${school().name} (second offline edit)`
    await page.navigate('talvo://localhost/settings')
    await waitFor(page, "return !!document.querySelector('#sp-name')?.value", 'the form')
    await typeInto(page, '#sp-name', renamed)
    await waitFor(page, "return document.querySelector('[data-pending-count]')?.innerText.includes('1')", '1 waiting')

    // Meanwhile the session is ended on the server (signed out everywhere, say).
    const db = new DatabaseSync(join(app.web.dataDir, 'talvo.db'))
    try {
      db.exec('DELETE FROM auth_refresh_tokens; DELETE FROM auth_sessions')
    } finally {
      db.close()
    }
    await app.web.restart()
    await atPath(page, '/auth', 90_000)
    assert.equal(mirrorCount(app.home, 'outbox'), 1, 'the change still waits for its account')
    assert.notEqual(school().name, renamed)

    await signInThroughForm(page, admin.email, admin.password)
    await atPath(page, '/dashboard', 60_000)
    await waitFor(page, "return !document.querySelector('[data-pending-count]')", 'the change sent', 90_000)
    assert.equal(school().name, renamed)
  },
)
