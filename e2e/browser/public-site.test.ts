// The public site in real Chromium against the local backend's web deployment, as a visitor
// meets it: the landing page in English and French, the demo, newsletter and contact forms
// storing what the backend confirmed (once, even on a double press), the header's menu on a
// phone, no console error on any public page, and a confirmed registration led on to onboarding.
import assert from 'node:assert/strict'
import { createHash } from 'node:crypto'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { after, before, describe, it } from 'node:test'
import type { Browser, BrowserContext, Page } from 'playwright-core'
import en from '../../client/i18n/en.json' with { type: 'json' }
import fr from '../../client/i18n/fr.json' with { type: 'json' }
import { launchChromium } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const PUBLIC_PATHS = [
  '/',
  '/about',
  '/features',
  '/for-schools',
  '/platforms',
  '/security',
  '/careers',
  '/contact',
  '/support',
  '/download',
  '/privacy',
  '/terms',
  '/cookies',
  '/auth',
]

const operationId = (name: string) => createHash('sha256').update(name, 'utf8').digest('hex')

type Lead = Record<string, string | null>

describe('public site in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser

  before(async () => {
    web = await startWebDeployment({ emailConfirmation: true })
    browser = await launchChromium()
  })

  after(async () => {
    await browser?.close()
    await web?.stop()
  })

  function leads(where = '1 = 1', ...values: string[]): Lead[] {
    const db = new DatabaseSync(join(web.dataDir, 'talvo.db'), { readOnly: true })
    try {
      const rows = db
        .prepare(
          `SELECT kind, email, full_name, school_name, phone, source_path, locale, message FROM marketing_leads WHERE ${where}`,
        )
        .all(...values)
      return rows.map((row) => ({ ...row }) as Lead)
    } finally {
      db.close()
    }
  }

  // A visitor who already answered the cookie banner, in the language given; console errors are collected.
  async function visitor(
    language: 'en' | 'fr' = 'en',
    viewport = { width: 1280, height: 900 },
  ): Promise<{ context: BrowserContext; page: Page; errors: string[] }> {
    const context = await browser.newContext({ viewport })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    await context.addInitScript((code) => localStorage.setItem('brisvane.language', code), language)
    const page = await context.newPage()
    const errors: string[] = []
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text())
    })
    page.on('pageerror', (error) => errors.push(error.message))
    return { context, page, errors }
  }

  // Two presses in the same task: the second arrives before the page could re-render.
  const doublePress = (page: Page, selector: string) =>
    page.$eval(selector, (button) => {
      ;(button as HTMLButtonElement).click()
      ;(button as HTMLButtonElement).click()
    })

  for (const [language, texts] of [
    ['en', en],
    ['fr', fr],
  ] as const) {
    it(`shows every landing section in ${language === 'en' ? 'English' : 'French'}`, async () => {
      const { context, page } = await visitor(language)
      try {
        await page.goto(web.url)
        await page.getByRole('heading', { level: 1, name: new RegExp(texts.landing.hero.titleStart) }).waitFor()
        for (const title of [
          texts.landing.office.title,
          texts.landing.about.title,
          texts.landing.platforms.title,
          texts.landing.news.title,
          texts.landing.testimonials.title,
          texts.leads.demoTitle,
        ])
          await page.getByRole('heading', { name: title, exact: true }).waitFor()
        for (const anchor of ['about', 'platforms', 'news', 'testimonials', 'demo'])
          assert.equal(await page.locator(`#${anchor}`).count(), 1, `section #${anchor}`)
        assert.equal(await page.locator('main > section:nth-of-type(2) article').count(), 12, 'office grid')
        assert.equal(await page.locator('#platforms article').count(), 3)
        assert.equal(await page.locator('#testimonials figure').count(), 3)
        // The initials of "Mrs. Grace Nkemelu" and the typographic quotation marks.
        await page.locator('#testimonials figure').first().getByText('GN', { exact: true }).waitFor()
        assert.match((await page.locator('#testimonials blockquote').first().textContent()) ?? '', /^“.+”$/)
        await page.getByText(texts.landing.footer.newsletter, { exact: true }).waitFor()
        assert.equal(await page.locator('footer a[href="tel:+237650000000"]').count(), 1)
      } finally {
        await context.close()
      }
    })
  }

  it('stores one demo request, even when the button is pressed twice, and shows the thanks', async () => {
    const { context, page } = await visitor()
    try {
      await page.goto(web.url)
      await page.fill('#lead-name', '  Amina Njoya ')
      await page.fill('#lead-email', '  demo-once@school.example ')
      await page.fill('#lead-phone', '+237 600 000 000')
      await doublePress(page, '#demo button[type=submit]')
      await page.getByText(en.leads.demoThanksTitle).waitFor()
      assert.deepEqual(leads('email = ?', 'demo-once@school.example'), [
        {
          kind: 'demo',
          email: 'demo-once@school.example',
          full_name: 'Amina Njoya',
          school_name: null,
          phone: '+237 600 000 000',
          source_path: '/',
          locale: 'en',
          message: null,
        },
      ])
    } finally {
      await context.close()
    }
  })

  it('refuses a bad address without sending, keeps what was typed and clears the error on the next keystroke', async () => {
    const { context, page } = await visitor()
    try {
      await page.goto(web.url)
      await page.fill('#lead-name', 'Paul Ekwe')
      await page.fill('#lead-email', 'paul@school')
      await page.click('#demo button[type=submit]')
      const error = page.locator('#demo [role=alert]')
      assert.equal(await error.textContent(), en.leads.error)
      assert.equal(await page.inputValue('#lead-name'), 'Paul Ekwe')
      await page.locator('#lead-email').press('End')
      await page.locator('#lead-email').pressSequentially('.org')
      assert.equal(await error.count(), 0)
      assert.deepEqual(leads('full_name = ?', 'Paul Ekwe'), [])
    } finally {
      await context.close()
    }
  })

  it('signs up for the newsletter from the cookie policy in French, once', async () => {
    const { context, page } = await visitor('fr')
    try {
      await page.goto(`${web.url}/cookies`)
      const main = page.locator('main')
      await main.getByText(fr.pages.legalEyebrow, { exact: true }).waitFor()
      await main.getByText(fr.pages.lastUpdated, { exact: true }).waitFor()
      await page.getByLabel(fr.leads.emailPlaceholder).fill(' lettre@school.example ')
      await doublePress(page, 'footer form button[type=submit]')
      await page.getByText(fr.leads.newsletterThanks).waitFor()
      assert.deepEqual(leads('email = ?', 'lettre@school.example'), [
        {
          kind: 'newsletter',
          email: 'lettre@school.example',
          full_name: null,
          school_name: null,
          phone: null,
          source_path: '/cookies',
          locale: 'fr',
          message: null,
        },
      ])
    } finally {
      await context.close()
    }
  })

  it('delivers the contact message, and shows a failed or refused send as a failure keeping the text', async () => {
    const { context, page } = await visitor()
    try {
      await page.goto(`${web.url}/contact`)
      await page.fill('#contact-name', 'Jane Mbeki')
      await page.fill('#contact-email', 'jane@school.example')
      await page.fill('#contact-message', 'Could you show our bursar the fees screens?')
      // First the connection drops, then the backend refuses for too many attempts.
      const contactOperation = `**/_serverFn/${operationId('sendContactMessage')}`
      await page.route(contactOperation, (route) => route.abort(), { times: 1 })
      await page.click('main form button[type=submit]')
      await page.getByText(en.pages.contact.failed).waitFor()
      assert.equal(await page.inputValue('#contact-message'), 'Could you show our bursar the fees screens?')
      const tooMany = 'Too many attempts, try again in a minute'
      await page.route(
        contactOperation,
        (route) =>
          route.fulfill({
            status: 429,
            headers: { 'content-type': 'application/json', 'x-tss-serialized': 'true' },
            body: JSON.stringify({
              t: 10,
              i: 0,
              p: { k: ['error'], v: [{ t: 13, i: 1, s: 0, m: tooMany }] },
              o: 0,
            }),
          }),
        { times: 1 },
      )
      await page.click('main form button[type=submit]')
      await page.getByText(tooMany).waitFor()
      assert.equal(await page.inputValue('#contact-name'), 'Jane Mbeki')
      assert.deepEqual(leads("kind = 'contact'"), [])

      await doublePress(page, 'main form button[type=submit]')
      await page.getByText(en.pages.contact.sent).waitFor()
      assert.equal(await page.inputValue('#contact-message'), '')
      assert.deepEqual(leads("kind = 'contact'"), [
        {
          kind: 'contact',
          email: 'jane@school.example',
          full_name: 'Jane Mbeki',
          school_name: null,
          phone: null,
          source_path: '/contact',
          locale: 'en',
          message: 'Could you show our bursar the fees screens?',
        },
      ])
    } finally {
      await context.close()
    }
  })

  it("opens the header's menu on a phone, with sign-in and the language switcher, and closes it on a choice", async () => {
    const { context, page } = await visitor('en', { width: 375, height: 800 })
    try {
      await page.goto(`${web.url}/support`)
      const header = page.locator('header')
      await header.getByRole('link', { name: en.common.getStarted }).waitFor()
      assert.equal(await header.getByRole('link', { name: en.common.signIn }).isVisible(), false)
      assert.equal(await header.getByRole('link', { name: en.landing.footer.about }).isVisible(), false)
      await header.getByRole('button', { name: 'Menu' }).click()
      const menu = header.getByRole('navigation', { name: 'Menu' })
      for (const label of ['home', 'about', 'schools', 'security', 'download', 'contact'] as const)
        await menu.getByRole('link', { name: en.landing.footer[label], exact: true }).waitFor()
      await menu.getByRole('link', { name: en.common.signIn }).waitFor()
      await menu.getByRole('group', { name: en.common.language }).waitFor()
      await menu.getByRole('link', { name: en.landing.footer.security, exact: true }).click()
      await page.waitForURL(`${web.url}/security`)
      assert.equal(await menu.count(), 0, 'the menu closed')
    } finally {
      await context.close()
    }
  })

  it('opens one support question at a time', async () => {
    const { context, page } = await visitor()
    try {
      await page.goto(`${web.url}/support`)
      const [first, second] = [en.pages.support.faqs[0]!.q, en.pages.support.faqs[1]!.q].map((q) =>
        page.getByRole('button', { name: q }),
      )
      await first!.click()
      await page.getByText(en.pages.support.faqs[0]!.a).waitFor()
      await second!.click()
      assert.equal(await first!.getAttribute('aria-expanded'), 'false')
      assert.equal(await second!.getAttribute('aria-expanded'), 'true')
    } finally {
      await context.close()
    }
  })

  it('logs no console error on any public page, in either language', async () => {
    for (const language of ['en', 'fr'] as const) {
      const { context, page, errors } = await visitor(language)
      try {
        for (const path of PUBLIC_PATHS) {
          await page.goto(`${web.url}${path}`)
          await page.locator('main, footer').first().waitFor()
          await page.waitForLoadState('networkidle')
          // A reload finds every chunk cached: the page is ready at once when the document hydrates.
          await page.reload()
          await page.waitForLoadState('networkidle')
        }
        assert.deepEqual(errors, [], `console errors in ${language}`)
      } finally {
        await context.close()
      }
    }
  })

  it('leads a newly confirmed administrator from the mailed link to onboarding', async () => {
    const { context, page } = await visitor()
    try {
      const email = 'new-head@lakeside.example'
      await page.goto(`${web.url}/auth?mode=signup`)
      await page.fill('#auth-school', 'Lakeside College')
      await page.fill('#auth-name', 'Ruth Tabe')
      await page.fill('#auth-email', email)
      await page.fill('#auth-password', 'lakeside-2026')
      await page.click('form button[type=submit]')
      await page.getByText(en.auth.confirmEmail).waitFor()
      const link = web
        .mail()
        .filter((mail) => mail.to === email && mail.type === 'signup')
        .at(-1)?.link
      assert.ok(link, 'a confirmation link was mailed')
      await page.goto(link)
      await page.waitForURL(`${web.url}/onboarding`)
      await page.getByRole('heading', { name: 'Tell us about your school' }).waitFor()
    } finally {
      await context.close()
    }
  })
})
