// The students page inside the real desktop host while the backend is down: a student added in
// the dialog and one imported from a file show at once from the mirror, and both reach the
// backend at the next sync once it is back. The invite sign-up pages say they need the web app.
import assert from 'node:assert/strict'
import { test } from 'node:test'
import { waitForValue } from '../support/wait.ts'
import { atPath, clickButton, hasText, signInThroughForm, typeInto, waitFor } from '../support/desktop-page.ts'
import { newSession } from '../support/webdriver.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'
import { storedRows } from '../support/web-deployment.ts'

const app = demoSchoolDesktop('demo-pass-6142')

const backendStudents = () =>
  storedRows<{ name: string }>(app.web.dataDir, "SELECT first_name || ' ' || last_name AS name FROM students").map(
    (r) => r.name,
  )

test(
  'a student added and one imported while the backend is stopped reach it at the next sync',
  { timeout: 300_000 },
  async () => {
    const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
    const session = await newSession(app.driver, app.home.launcher)
    try {
      await signInThroughForm(session, admin.email, admin.password)
      await atPath(session, '/dashboard', 60_000)
      // Within the page, as the sidebar's link does, so the signed-in session and mirror stay.
      await session.execute("history.pushState({}, '', '/students'); dispatchEvent(new PopStateEvent('popstate'))")
      await hasText(session, '41 enrolled', 60_000)

      await app.web.pause()
      await clickButton(session, 'Add student')
      await waitFor(session, "return !!document.querySelector('#student-first_name')", 'the add dialog')
      await typeInto(session, '#student-first_name', 'Offline')
      await typeInto(session, '#student-last_name', 'Added')
      await session.execute("document.querySelector('form button[type=submit]').click()")
      await hasText(session, 'Student added')

      await clickButton(session, 'Import CSV')
      await waitFor(
        session,
        "return !!document.querySelector('[data-testid=student-import-file]')",
        'the import dialog',
      )
      await session.execute(
        `const input = document.querySelector('[data-testid=student-import-file]');
       const files = new DataTransfer();
       files.items.add(new File(["First name,Last name\\nOffline,Imported"], "offline.csv", { type: "text/csv" }));
       input.files = files.files;
       input.dispatchEvent(new Event("change", { bubbles: true }));`,
      )
      await hasText(session, '1 ready to import')
      await clickButton(session, 'Import 1 student(s)')
      await hasText(session, '1 student(s) imported')
      await hasText(session, '43 enrolled')
      assert.deepEqual(
        backendStudents().filter((name) => name.startsWith('Offline')),
        [],
      )

      await app.web.restart()
      await waitFor(
        session,
        "return !![...document.querySelectorAll('button')].find((b) => b.innerText.trim() === 'Sync' && !b.disabled)",
        'the Sync button',
      )
      await clickButton(session, 'Sync')
      const arrived = await waitForValue(
        () => backendStudents().filter((name) => name.startsWith('Offline')),
        (names) => names.length >= 2,
        'both offline students on the backend',
      )
      assert.deepEqual(arrived.sort(), ['Offline Added', 'Offline Imported'])

      // The sign-up operations live on the web deployment: the shell's page says so and never enables the button.
      await session.execute(
        "history.pushState({}, '', '/parent-signup?invite=abcdefgh'); dispatchEvent(new PopStateEvent('popstate'))",
      )
      await hasText(session, 'This action needs the Talvo Lumenfold web app.')
      assert.equal(await session.execute<string>("return document.querySelector('#invite-code').value"), 'ABCDEFGH')
      assert.equal(
        await session.execute<boolean>(
          "return [...document.querySelectorAll('button')].find((b) => b.innerText.trim() === 'Create parent account').disabled",
        ),
        true,
      )
    } finally {
      await session.close()
    }
  },
)
