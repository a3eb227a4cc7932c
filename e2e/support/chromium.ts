// Debian's Chromium through playwright-core: headless, no traffic of its own. Each
// launch runs on a fresh temporary profile, and every test takes a new context, so no
// cookie or stored value passes from one test to the next.
import { chromium, type Browser } from 'playwright-core'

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
