// The web deployment's content security policy in real Chromium: the whole client runs under it
// (its inline start-up scripts, the styles its toast and dialog libraries insert, its calls to
// the backend) without a single violation, and another origin cannot frame it.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import type { Browser, Page } from 'playwright-core'
import { launchChromium } from '../support/chromium.ts'
import { waitUntil } from '../support/wait.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-7310'

describe('content security policy in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    browser = await launchChromium()
  })

  after(async () => {
    await browser?.close()
    await web?.stop()
  })

  // Every message Chromium logs about the policy.
  function violations(page: Page): string[] {
    const seen: string[] = []
    page.on('console', (message) => {
      if (/Content Security Policy/i.test(message.text())) seen.push(message.text())
    })
    return seen
  }

  it('runs the public pages and a signed-in session without a violation', async () => {
    const context = await browser.newContext()
    const page = await context.newPage()
    const seen = violations(page)
    const document = await page.goto(`${web.url}/`)
    assert.match(document!.headers()['content-security-policy'] ?? '', /script-src 'self' 'sha256-/)
    assert.equal(document!.headers()['x-frame-options'], 'SAMEORIGIN')

    await page.goto(`${web.url}/auth`)
    const admin = web.demoAccounts.find((account) => account.role === 'admin')!
    await page.fill('#auth-email', admin.email)
    await page.fill('#auth-password', 'not-the-password')
    await page.getByRole('button', { name: 'Sign In', exact: true }).click()
    await page.getByText('Invalid login credentials').first().waitFor()
    await page.fill('#auth-password', admin.password)
    await page.getByRole('button', { name: 'Sign In', exact: true }).click()
    await page.waitForURL(`${web.url}/dashboard`)
    await page.locator('aside nav').first().waitFor()
    for (const path of ['/students', '/settings']) {
      await page.goto(`${web.url}${path}`)
      await page.locator('aside nav').first().waitFor()
    }
    assert.deepEqual(seen, [])
    await context.close()
  })

  it('refuses to be framed by another origin', async () => {
    const context = await browser.newContext()
    const page = await context.newPage()
    const seen = violations(page)
    await page.setContent(`<iframe src="${web.url}/auth"></iframe>`)
    await waitUntil(() => seen.some((text) => /frame-ancestors/.test(text)), 'a frame-ancestors violation')
    await context.close()
  })
})
