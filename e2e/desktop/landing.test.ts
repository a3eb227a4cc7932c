// Inside the desktop shell the landing path is never shown: "/" ends at the sign-in page,
// which therefore offers no way "home".
import assert from 'node:assert/strict'
import { after, before, test } from 'node:test'
import { startDesktopRig, stopDesktopRig, type DesktopHome } from '../support/desktop-app.ts'
import { waitForValue } from '../support/wait.ts'
import { newSession, type Driver, type Session } from '../support/webdriver.ts'
import type { Display } from '../support/xvfb.ts'

let display: Display
let home: DesktopHome
let driver: Driver

before(async () => {
  ;({ display, home, driver } = await startDesktopRig())
})

after(async () => {
  await stopDesktopRig({ driver, display, home })
})

test('"/" opens the sign-in page inside the shell, leaving no history entry for "/"', async () => {
  const session: Session = await newSession(driver, home.launcher)
  try {
    assert.equal(
      await waitForValue(
        () => session.url(),
        (url) => url.endsWith('/auth'),
        'the sign-in page',
      ),
      'talvo://localhost/auth',
    )
    assert.equal(
      await waitForValue(
        () => session.title(),
        (title) => title.startsWith('Sign in'),
        'the sign-in title',
      ),
      'Sign in or register your school — Talvo Lumenfold',
    )
    assert.equal(await session.execute<number>('return history.length'), 1)
    // "/" is this very page inside the shell: no "Back to home" (or logo) link loops back to it.
    await waitForValue(
      () => session.execute<number>("return document.querySelectorAll('#auth-email').length"),
      (n) => n === 1,
      'the sign-in form',
    )
    assert.deepEqual(
      await session.execute<string[]>(
        "return [...document.querySelectorAll('a')].filter((a) => new URL(a.href).pathname === '/').map((a) => a.outerHTML)",
      ),
      [],
    )
  } finally {
    await session.close()
  }
  // The program ends once its window is closed; only then may its folders go.
  assert.equal(await home.exitStatus(), 0)
})

test('the newsletter form inside the shell says it needs the web app, and keeps the address', async () => {
  const session: Session = await newSession(driver, home.launcher)
  try {
    await waitForValue(
      () => session.url(),
      (url) => url.endsWith('/auth'),
      'the sign-in page',
    )
    // The shell reaches the public pages through its own links, as here the consent banner's.
    await waitForValue(
      () =>
        session.execute<boolean>("return [...document.querySelectorAll('a')].some((a) => a.pathname === '/cookies')"),
      (found) => found,
      'a link to /cookies',
    )
    await session.execute("[...document.querySelectorAll('a')].find((a) => a.pathname === '/cookies').click()")
    const input = 'footer input[type=email]'
    await waitForValue(
      () => session.execute<number>(`return document.querySelectorAll('${input}').length`),
      (n) => n === 1,
      'the newsletter address field',
    )
    await session.execute(
      `const input = document.querySelector(arguments[0]);
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, "shell@school.example");
       input.dispatchEvent(new Event("input", { bubbles: true }));
       input.form.requestSubmit();`,
      input,
    )
    const alert = await waitForValue(
      () => session.execute<string>("return document.querySelector('footer [role=alert]')?.textContent ?? ''"),
      (text) => text !== '',
      "the newsletter form's message",
    )
    assert.equal(alert, 'This action needs the Talvo Lumenfold web app. Open it in your browser to continue.')
    assert.equal(
      await session.execute<string>(`return document.querySelector('${input}').value`),
      'shell@school.example',
    )
  } finally {
    await session.close()
  }
  assert.equal(await home.exitStatus(), 0)
})
