// Inside the desktop shell the landing path is never shown: "/" ends at the sign-in page,
// which therefore offers no way "home".
import assert from 'node:assert/strict'
import { after, before, test } from 'node:test'
import { startDesktopRig, stopDesktopRig, type DesktopHome } from '../support/desktop-app.ts'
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

async function waitFor<T>(read: () => Promise<T>, accept: (value: T) => boolean): Promise<T> {
  const deadline = Date.now() + 10_000
  for (;;) {
    const value = await read()
    if (accept(value) || Date.now() > deadline) return value
    await new Promise((resolve) => setTimeout(resolve, 100))
  }
}

test('"/" opens the sign-in page inside the shell, leaving no history entry for "/"', async () => {
  const session: Session = await newSession(driver, home.launcher)
  try {
    assert.equal(
      await waitFor(
        () => session.url(),
        (url) => url.endsWith('/auth'),
      ),
      'talvo://localhost/auth',
    )
    assert.equal(
      await waitFor(
        () => session.title(),
        (title) => title.startsWith('Sign in'),
      ),
      'Sign in or register your school — Talvo Lumenfold',
    )
    assert.equal(await session.execute<number>('return history.length'), 1)
    // "/" is this very page inside the shell: no "Back to home" (or logo) link loops back to it.
    await waitFor(
      () => session.execute<number>("return document.querySelectorAll('#auth-email').length"),
      (n) => n === 1,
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
    await waitFor(
      () => session.url(),
      (url) => url.endsWith('/auth'),
    )
    // The shell reaches the public pages through its own links, as here the consent banner's.
    await waitFor(
      () =>
        session.execute<boolean>("return [...document.querySelectorAll('a')].some((a) => a.pathname === '/cookies')"),
      (found) => found,
    )
    await session.execute("[...document.querySelectorAll('a')].find((a) => a.pathname === '/cookies').click()")
    const input = 'footer input[type=email]'
    await waitFor(
      () => session.execute<number>(`return document.querySelectorAll('${input}').length`),
      (n) => n === 1,
    )
    await session.execute(
      `const input = document.querySelector(arguments[0]);
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, "shell@school.example");
       input.dispatchEvent(new Event("input", { bubbles: true }));
       input.form.requestSubmit();`,
      input,
    )
    const alert = await waitFor(
      () => session.execute<string>("return document.querySelector('footer [role=alert]')?.textContent ?? ''"),
      (text) => text !== '',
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
