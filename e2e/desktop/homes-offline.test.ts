// The administrator's home inside the real desktop host with the backend stopped: its
// counts and figures come from the mirror and match what the backend holds.
import assert from 'node:assert/strict'
import { test } from 'node:test'
import { hasText, signInAndSync, waitFor } from '../support/desktop-page.ts'
import { newSession } from '../support/webdriver.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'
import { storedRows } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-7342'

const app = demoSchoolDesktop(DEMO_PASSWORD)

const backendCount = (table: string) =>
  Number(storedRows<{ n: number }>(app.web.dataDir, `SELECT count(*) AS n FROM ${table}`)[0]!.n)

test(
  "the administrator's home shows the mirrored figures while the backend is stopped",
  { timeout: 300_000 },
  async () => {
    const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
    const expected = {
      students: backendCount('students'),
      classes: backendCount('classes'),
      teachers: backendCount('teachers'),
    }
    const session = await newSession(app.driver, app.home.launcher)
    try {
      await signInAndSync(session, admin.email, admin.password)

      await app.web.pause()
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
