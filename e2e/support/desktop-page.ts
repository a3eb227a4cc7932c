// Driving a page of the desktop host through WebDriver the way a user does: waiting for text or a
// path, typing into React-controlled fields and pressing buttons by their label; and reading the
// signed-in account's local mirror.
import assert from 'node:assert/strict'
import { readdirSync } from 'node:fs'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import type { DesktopHome } from './desktop-app.ts'
import type { Session } from './webdriver.ts'
import { waitUntil, WaitTimeout } from './wait.ts'

export async function waitFor(session: Session, script: string, what: string, timeoutMs = 30_000, ...args: unknown[]) {
  try {
    await waitUntil(() => session.execute<boolean>(script, ...args), what, { timeoutMs, intervalMs: 200 })
  } catch (error) {
    if (error instanceof WaitTimeout) error.message += ` (at ${await session.url().catch(() => 'an unknown page')})`
    throw error
  }
}

export const hasText = (session: Session, text: string, timeoutMs?: number) =>
  waitFor(session, 'return document.body.innerText.includes(arguments[0])', `"${text}"`, timeoutMs, text)

export const atPath = (session: Session, path: string, timeoutMs?: number) =>
  waitFor(session, 'return location.pathname === arguments[0]', path, timeoutMs, path)

// Types into a React-controlled field the way a user's input event does.
export function typeInto(session: Session, selector: string, value: string) {
  return session.execute(
    `const [selector, value] = arguments;
     const input = document.querySelector(selector);
     const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
     setter.call(input, value);
     input.dispatchEvent(new Event("input", { bubbles: true }));`,
    selector,
    value,
  )
}

// Presses the button once it shows with this label and is enabled, as a user waits for it (a
// button may read "Saving…" for a moment first).
export async function clickButton(session: Session, name: string, timeoutMs?: number) {
  const find =
    '[...document.querySelectorAll("button")].find((b) => b.innerText.trim() === arguments[0] && !b.disabled)'
  await waitFor(session, `return !!${find}`, `an enabled button "${name}"`, timeoutMs, name)
  await session.execute(
    `const button = ${find};
     if (!button) throw new Error("no button " + arguments[0]);
     button.click();`,
    name,
  )
}

/** Signs in on the page's sign-in form, which the host opens on first start. */
export async function signInThroughForm(session: Session, email: string, password: string) {
  await atPath(session, '/auth')
  await waitFor(session, "return !!document.querySelector('#auth-email')", 'the sign-in form')
  await typeInto(session, '#auth-email', email)
  await typeInto(session, '#auth-password', password)
  await clickButton(session, 'Sign In')
}

/** True once no sync runs: the sync button is enabled again. */
export const SYNC_IDLE =
  "return !![...document.querySelectorAll('button')].find((b) => b.innerText.trim() === 'Sync' && !b.disabled)"

/** Signs in on the form, then waits for the dashboard and the end of the account's first sync. */
export async function signInAndSync(session: Session, email: string, password: string) {
  await signInThroughForm(session, email, password)
  await atPath(session, '/dashboard', 60_000)
  await waitFor(session, SYNC_IDLE, 'the first sync', 60_000)
}

/** The signed-in account's local mirror database in the host's configuration folder. */
export function mirrorFile(home: DesktopHome): string {
  const folder = join(home.folder, 'config', 'org.talvo.lumenfold')
  const file = readdirSync(folder).find((name) => /^talvo-local-.*\.db$/.test(name))
  assert.ok(file, `a mirror database in ${folder}`)
  return join(folder, file)
}

export function mirrorCount(home: DesktopHome, table: string, where = '1'): number {
  const db = new DatabaseSync(mirrorFile(home), { readOnly: true })
  try {
    return (db.prepare(`SELECT count(*) AS n FROM ${table} WHERE ${where}`).get() as { n: number }).n
  } finally {
    db.close()
  }
}
