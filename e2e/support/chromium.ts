// Debian's Chromium through playwright-core: headless, no traffic of its own. Each
// launch runs on a fresh temporary profile, and every test takes a new context, so no
// cookie or stored value passes from one test to the next.
import { chromium, type Browser, type Page } from 'playwright-core'

export const CHROMIUM_FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
]

export function launchChromium(): Promise<Browser> {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_FLAGS })
}

/** Signs in on the web client's sign-in page and waits for the dashboard it lands on. */
export async function signInOnPage(page: Page, origin: string, email: string, password: string): Promise<void> {
  await page.goto(`${origin}/auth`)
  await page.fill('#auth-email', email)
  await page.fill('#auth-password', password)
  await page.getByRole('button', { name: 'Sign In', exact: true }).click()
  await page.waitForURL(`${origin}/dashboard`)
}
