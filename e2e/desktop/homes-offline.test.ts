// The administrator's home inside the real desktop host with the backend stopped: its
// counts and figures come from the mirror and match what the backend holds.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { after, before, test } from 'node:test'
import { buildDesktopHost, type HostBuild } from '../support/builds.ts'
import { startDesktopRig, stopDesktopRig, type DesktopHome } from '../support/desktop-app.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'
import { hasText, signInThroughForm, waitFor } from '../support/desktop-page.ts'
import { newSession, type Driver } from '../support/webdriver.ts'
import type { Display } from '../support/xvfb.ts'

const DEMO_PASSWORD = 'demo-pass-7342'

let web: WebDeployment
let host: HostBuild
let display: Display
let home: DesktopHome
let driver: Driver

before(async () => {
  web = await startWebDeployment({ demoPassword: DEMO_PASSWORD, clientOrigins: ['talvo://localhost'] })
  host = await buildDesktopHost({ clientDir: web.webRoot })
  ;({ display, home, driver } = await startDesktopRig(host.binary))
})

after(async () => {
  await stopDesktopRig({ driver, display, home })
  await web?.stop()
  await host?.remove()
})

function backendCount(table: string): number {
  const db = new DatabaseSync(join(web.dataDir, 'talvo.db'), { readOnly: true })
  try {
    return Number((db.prepare(`SELECT count(*) AS n FROM ${table}`).get() as { n: number }).n)
  } finally {
    db.close()
  }
}

test(
  "the administrator's home shows the mirrored figures while the backend is stopped",
  { timeout: 300_000 },
  async () => {
    const admin = web.demoAccounts.find((account) => account.role === 'admin')!
    const expected = {
      students: backendCount('students'),
      classes: backendCount('classes'),
      teachers: backendCount('teachers'),
    }
    const session = await newSession(driver, home.launcher)
    try {
      await signInThroughForm(session, admin.email, admin.password)
      await waitFor(session, "return location.pathname === '/dashboard'", 'the dashboard', 60_000)
      await waitFor(
        session,
        "return !![...document.querySelectorAll('button')].find((b) => b.innerText.trim() === 'Sync' && !b.disabled)",
        'the first sync',
        60_000,
      )

      await web.pause()
      await session.navigate('talvo://localhost/dashboard')
      for (const [kind, count] of Object.entries(expected)) {
        await waitFor(
          session,
          `return document.querySelector('[data-testid=count-${kind}]')?.innerText.trim() === ${JSON.stringify(String(count))}`,
          `${count} ${kind} on the offline home`,
          30_000,
        )
      }
      await hasText(session, 'Collection rate')
      const latest = await session.execute<string>(
        "return document.querySelector('[data-testid=latest-announcement]')?.innerText ?? ''",
      )
      assert.doesNotMatch(latest, /Nothing published/)
    } finally {
      await session.close()
    }
  },
)
