// The main road inside the real desktop host: sign in to the demonstration school, let the first
// sync fill the local mirror, finish the school profile while the backend is down, and see the
// change reach the backend once it is back; the update prompt offers the version a loopback
// manifest publishes.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { readFileSync, writeFileSync } from 'node:fs'
import { mkdtemp, rm } from 'node:fs/promises'
import { createServer, type Server } from 'node:https'
import type { AddressInfo } from 'node:net'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { after, before, test } from 'node:test'
import { promisify } from 'node:util'
import { buildDesktopHost, type HostBuild } from '../support/builds.ts'
import { waitForValue, waitUntil } from '../support/wait.ts'
import { startDesktopRig, stopDesktopRig, type DesktopHome } from '../support/desktop-app.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'
import {
  atPath,
  clickButton,
  hasText,
  mirrorCount as countInMirror,
  mirrorFile as mirrorOf,
  signInThroughForm,
  SYNC_IDLE,
  typeInto,
  waitFor,
} from '../support/desktop-page.ts'
import { findProcess, processesNamed } from '../support/process-tree.ts'
import { newSession, type Driver } from '../support/webdriver.ts'
import type { Display } from '../support/xvfb.ts'

const run = promisify(execFile)
const DEMO_PASSWORD = 'demo-pass-5307'

let web: WebDeployment
let host: HostBuild
let display: Display
let home: DesktopHome
let driver: Driver
let updates: { folder: string; server: Server; endpoint: string }

// A loopback HTTPS site publishing version 0.6.0, under a certificate authority made for the run;
// its installer's signature does not verify, so taking the offer fails without installing.
async function startUpdateSite() {
  const folder = await mkdtemp(join(tmpdir(), 'talvo-updates-'))
  const openssl = (...args: string[]) => run('openssl', args, { cwd: folder })
  await openssl(
    'req',
    '-x509',
    '-newkey',
    'rsa:2048',
    '-nodes',
    '-keyout',
    'ca.key',
    '-out',
    'ca.pem',
    '-days',
    '1',
    '-subj',
    '/CN=Talvo test authority',
    '-addext',
    'basicConstraints=critical,CA:TRUE',
    '-addext',
    'keyUsage=keyCertSign',
  )
  await openssl(
    'req',
    '-newkey',
    'rsa:2048',
    '-nodes',
    '-keyout',
    'site.key',
    '-out',
    'site.csr',
    '-subj',
    '/CN=127.0.0.1',
  )
  writeFileSync(join(folder, 'site.ext'), 'subjectAltName=IP:127.0.0.1\n')
  await openssl(
    'x509',
    '-req',
    '-in',
    'site.csr',
    '-CA',
    'ca.pem',
    '-CAkey',
    'ca.key',
    '-CAcreateserial',
    '-out',
    'site.pem',
    '-days',
    '1',
    '-extfile',
    'site.ext',
  )
  // The manifest names the site's own address, known once the server has bound its port.
  let manifest = ''
  const server = createServer(
    { cert: readFileSync(join(folder, 'site.pem')), key: readFileSync(join(folder, 'site.key')) },
    (request, response) => {
      if (request.url === '/latest.json') response.writeHead(200, { 'content-type': 'application/json' }).end(manifest)
      else if (request.url === '/setup.exe') response.writeHead(200).end(Buffer.alloc(4096, 7))
      else response.writeHead(404).end()
    },
  )
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done))
  const origin = `https://127.0.0.1:${(server.address() as AddressInfo).port}`
  const entry = { url: `${origin}/setup.exe`, signature: Buffer.from('not a signature').toString('base64') }
  manifest = JSON.stringify({
    version: '0.6.0',
    notes: 'Faster sync',
    pub_date: '2026-12-01T10:00:00Z',
    platforms: { 'windows-x86_64': entry, 'linux-x86_64': entry },
  })
  return { folder, server, endpoint: `${origin}/latest.json` }
}

function openDb(dataDir: string) {
  const db = new DatabaseSync(join(dataDir, 'talvo.db'))
  db.exec('PRAGMA busy_timeout = 5000')
  return db
}

before(async () => {
  web = await startWebDeployment({
    demoPassword: DEMO_PASSWORD,
    clientOrigins: ['talvo://localhost'],
    // The demonstration school has not finished its profile: the administrator resumes at
    // "Academic setup".
    prepare: (dataDir) => {
      const db = openDb(dataDir)
      db.exec('UPDATE schools SET onboarding_completed_at = NULL, onboarding_step = 4, student_count_estimate = NULL')
      db.close()
    },
  })
  updates = await startUpdateSite()
  // A host of its own that embeds the client built for this backend and checks the site above.
  host = await buildDesktopHost({
    clientDir: web.webRoot,
    updateEndpoint: updates.endpoint,
    updateCaFile: join(updates.folder, 'ca.pem'),
  })
  ;({ display, home, driver } = await startDesktopRig(host.binary))
})

after(async () => {
  await stopDesktopRig({ driver, display, home })
  await web?.stop()
  await host?.remove()
  if (updates) {
    await new Promise((done) => updates.server.close(done))
    await rm(updates.folder, { recursive: true, force: true })
  }
})

const mirrorFile = () => mirrorOf(home)
const mirrorCount = (table: string) => countInMirror(home, table)

test(
  'signs in, fills the mirror, finishes the profile offline, pushes it when the backend returns, and offers the newer version',
  { timeout: 300_000 },
  async () => {
    const admin = web.demoAccounts.find((account) => account.role === 'admin')!
    const session = await newSession(driver, home.launcher)
    try {
      await signInThroughForm(session, admin.email, admin.password)

      // The first sync (started by the sidebar's Sync button) brings the school's record, which
      // sends its administrator on to the unfinished profile.
      await atPath(session, '/onboarding', 60_000)
      // The update check runs once when the signed-in layout mounts, on the onboarding path too.
      await hasText(session, 'A new version (0.6.0) is available')
      // The school's record comes first; the pull goes on filling the other kinds meanwhile.
      await waitUntil(() => mirrorCount('students') > 0, 'the first pull to fill the students mirror', {
        timeoutMs: 60_000,
      })
      assert.equal(mirrorCount('schools'), 1)

      await hasText(session, 'Academic setup')
      await waitFor(session, "return !!document.querySelector('#sp-student_count_estimate')", 'the academic step')

      await web.pause()
      await typeInto(session, '#sp-student_count_estimate', '640')
      await clickButton(session, 'Continue')
      await hasText(session, 'School authorisation document (optional)')
      await clickButton(session, 'Finish & open dashboard')
      await hasText(session, 'School profile completed')
      await atPath(session, '/dashboard')

      const pending = new DatabaseSync(mirrorFile(), { readOnly: true })
      const entries = pending.prepare("SELECT count(*) AS n FROM outbox WHERE table_name = 'schools'").get() as {
        n: number
      }
      pending.close()
      assert.ok(entries.n > 0, 'the offline saves wait in the outbox')

      await web.restart()
      await waitFor(
        session,
        "return !![...document.querySelectorAll('button')].find((b) => b.innerText.trim() === 'Sync' && !b.disabled)",
        'the Sync button',
      )
      await clickButton(session, 'Sync')
      const db = openDb(web.dataDir)
      try {
        const school = await waitForValue(
          () => db.prepare('SELECT * FROM schools').get() as Record<string, unknown> | undefined,
          (row) => Boolean(row?.onboarding_completed_at),
          'the completion to reach the backend',
        )
        assert.equal(school?.student_count_estimate, 640)
        assert.equal(school?.onboarding_step, 6)
      } finally {
        db.close()
      }
      // The push retires each entry once the backend's reply is in: the last one may lag the row.
      await waitForValue(
        () => mirrorCount('outbox'),
        (waiting) => waiting === 0,
        'the outbox to empty',
      )

      // Moving between pages did not repeat the offer; taking it fails on the bad signature.
      const offers = await session.execute<number>(
        "return document.body.innerText.split('A new version (0.6.0) is available').length - 1",
      )
      assert.equal(offers, 1)
      await clickButton(session, 'Update now')
      await hasText(session, 'Update failed')
      assert.equal(await session.url(), 'talvo://localhost/dashboard', 'the program keeps running')
    } finally {
      await session.close()
    }
  },
)

test('signing out opens the sign-in page in a new web process, where the next account signs in', async () => {
  const account = (role: string) => web.demoAccounts.find((candidate) => candidate.role === role)!
  const session = await newSession(driver, home.launcher)
  try {
    // The last run's session opens the app signed in; without one, sign in first.
    const opened = await waitUntil(
      () => session.execute<string | null>("return ['/dashboard', '/auth'].find((p) => location.pathname === p)"),
      'the app to open',
    )
    if (opened === '/auth') await signInThroughForm(session, account('admin').email, account('admin').password)
    await atPath(session, '/dashboard', 60_000)
    const host = await findProcess(home.launcher)
    const before = await processesNamed(host, 'WebKitWebProcess')
    assert.equal(before.length, 1, 'one web process')

    await clickButton(session, 'Sign out')
    await waitFor(session, "return !!document.querySelector('#auth-email')", 'the sign-in form')
    const after = await processesNamed(host, 'WebKitWebProcess')
    assert.equal(after.length, 1, 'one web process')
    assert.notEqual(after[0], before[0], 'the sign-in page runs in a new web process')

    // The new process has the bridge: the teacher's sign-in fills a mirror of the teacher's own.
    await signInThroughForm(session, account('teacher').email, account('teacher').password)
    await atPath(session, '/dashboard', 60_000)
    await waitFor(session, SYNC_IDLE, "the teacher's first sync", 60_000)
  } finally {
    await session.close()
  }
})
