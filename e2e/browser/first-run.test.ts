// A newcomer's first minutes in Chromium against the local backend: registration names that
// would leave an account without a school are refused before any account exists, the school
// profile wizard refuses unsafe or impossible values beside the field, and every navigation
// entry of every role opens its page.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import type { Browser, Page } from 'playwright-core'
import { launchChromium, signInOnPage } from '../support/chromium.ts'
import { waitUntil } from '../support/wait.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-5107'

describe('first run in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser

  before(async () => {
    // One after the other, so a failed start never leaves a browser that `after` cannot close.
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    browser = await launchChromium()
  })

  after(async () => {
    await browser?.close()
    await web?.stop()
  })

  async function freshPage(): Promise<Page> {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    return context.newPage()
  }

  function accountCount(email: string): number {
    const db = new DatabaseSync(join(web.dataDir, 'talvo.db'), { readOnly: true })
    try {
      return (db.prepare('SELECT count(*) AS n FROM auth_users WHERE email = ?').get(email) as { n: number }).n
    } finally {
      db.close()
    }
  }

  function storedSchool(name: string): { website: string | null; founded_year: number | null } {
    const db = new DatabaseSync(join(web.dataDir, 'talvo.db'), { readOnly: true })
    try {
      return db.prepare('SELECT website, founded_year FROM schools WHERE name = ?').get(name) as {
        website: string | null
        founded_year: number | null
      }
    } finally {
      db.close()
    }
  }

  async function register(page: Page, school: string, name: string, email: string) {
    await page.goto(`${web.url}/auth?mode=signup`)
    await page.fill('#auth-school', school)
    await page.fill('#auth-name', name)
    await page.fill('#auth-email', email)
    await page.fill('#auth-password', 'first-run-2026')
    await page.getByRole('button', { name: 'Create school account' }).click()
  }

  it('refuses a blank or over-long school name beside the field and creates no account', async () => {
    const page = await freshPage()
    for (const [school, email] of [
      ['   ', 'blank@first.example'],
      ['S'.repeat(201), 'long@first.example'],
    ] as const) {
      await register(page, school, 'Awa Diop', email)
      const message = page.locator('#auth-school-error')
      await message.waitFor()
      assert.equal(await message.innerText(), "Enter your school's name (at most 200 characters).")
      assert.equal(await page.getAttribute('#auth-school', 'aria-invalid'), 'true')
      assert.equal(accountCount(email), 0, email)
    }
    await page.context().close()
  })

  it('refuses a javascript: web address and a future founded year beside the field and stores neither', async () => {
    const page = await freshPage()
    // The page's own clock, so the autosave's delay can be run through instead of slept through.
    await page.clock.install()
    const schoolWrites: string[] = []
    page.on('request', (request) => {
      if (request.url().startsWith(`${web.url}/rest/v1/schools`) && request.method() !== 'GET')
        schoolWrites.push(request.postData() ?? '')
    })
    await register(page, 'Lycée Bilingue de Ndjo', 'Awa Diop', 'founder@first.example')
    await page.waitForURL(`${web.url}/onboarding`)
    await page.waitForFunction(() => (document.querySelector('#sp-name') as HTMLInputElement)?.value !== '')

    const nextYear = String(new Date().getFullYear() + 1)
    await page.fill('#sp-founded_year', nextYear)
    const yearError = page.locator('#sp-founded_year-error')
    await yearError.waitFor()
    assert.match(await yearError.innerText(), /^Enter a year no later than \d{4}\.$/)
    assert.equal(await page.getAttribute('#sp-founded_year', 'aria-invalid'), 'true')
    await page.getByRole('button', { name: 'Continue' }).click()
    await page.getByText('Please fill in the required fields on this step').waitFor()

    await page.fill('#sp-founded_year', '1998')
    await page.click('#sp-school_type')
    await page.getByRole('option', { name: 'Secondary', exact: true }).click()
    await page.click('#sp-ownership')
    await page.getByRole('option', { name: 'Private', exact: true }).click()
    await page.getByRole('button', { name: 'Continue' }).click()

    await page.fill('#sp-address', '12 Avenue Kennedy')
    await page.fill('#sp-city', 'Douala')
    await page.fill('#sp-country', 'Cameroon')
    await page.fill('#sp-phone', '+237 600 000 000')
    await page.fill('#sp-website', 'javascript:alert(1)')
    const siteError = page.locator('#sp-website-error')
    await siteError.waitFor()
    assert.equal(await siteError.innerText(), 'Enter a web address starting with http:// or https://.')
    await page.getByRole('button', { name: 'Continue' }).click()
    await page.getByText('Please correct the highlighted fields').waitFor()
    assert.ok(await page.locator('#sp-website').isVisible(), 'the wizard stays on the step')

    // Well past the autosave's delay with the unsafe address in the field, then corrected: the
    // corrected address is saved, and no write before it carried the unsafe one.
    await page.clock.runFor(5_000)
    await page.fill('#sp-website', 'https://ndjo.example')
    await page.clock.runFor(5_000)
    const stored = await waitUntil(() => {
      const row = storedSchool('Lycée Bilingue de Ndjo')
      return row.website === 'https://ndjo.example' && row
    }, 'the corrected web address to be saved')
    assert.equal(stored.founded_year, 1998)
    assert.deepEqual(
      schoolWrites.filter((body) => body.includes('javascript:')),
      [],
    )
    await page.context().close()
  })

  it("opens every navigation entry's own page for every demonstration role", async () => {
    for (const account of web.demoAccounts) {
      const page = await freshPage()
      await signInOnPage(page, web.url, account.email, account.password)
      const nav = page.locator('aside nav').first()
      await nav.waitFor()
      // Open every group so each entry is a visible link.
      for (const group of await nav.locator(':scope > div > button').all()) {
        if ((await group.getAttribute('aria-expanded')) !== 'true') await group.click()
      }
      const targets = await nav
        .locator('a[href]')
        .evaluateAll((links) => links.map((a) => a.getAttribute('href') ?? ''))
      assert.ok(targets.length > 0, `${account.role} has navigation`)
      for (const target of targets) {
        await nav.locator(`a[href="${target}"]`).click()
        await page.waitForURL(`${web.url}${target}`)
        // The guard sends disallowed paths to /dashboard after the page loads; give it the chance.
        await page.waitForLoadState('networkidle')
        assert.equal(new URL(page.url()).pathname, target, `${account.role} stays on ${target}`)
      }
      await page.context().close()
    }
  })
})
