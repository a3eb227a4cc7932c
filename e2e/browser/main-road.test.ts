// The main road in real Chromium against the local backend's web deployment, as a new user
// takes it: register a school, confirm the address, complete the school profile with a logo,
// reach the dashboard as its administrator; then a teacher's narrower world, a wrong password
// and a password reset through the mailed link.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { mkdtemp, readFile, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { createClient } from '@supabase/supabase-js'
import { chromium, type BrowserContext, type Page } from 'playwright-core'
import { repoRoot, startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const CHROMIUM_FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
]
const DEMO_PASSWORD = 'demo-pass-4821'
const ADMIN_EMAIL = 'head@riverdale.example'
const ADMIN_PASSWORD = 'riverdale-2026'

describe('main road in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let profileDir: string
  let context: BrowserContext

  before(async () => {
    web = await startWebDeployment({ emailConfirmation: true, demoPassword: DEMO_PASSWORD })
    profileDir = await mkdtemp(join(tmpdir(), 'talvo-chromium-'))
    context = await chromium.launchPersistentContext(profileDir, {
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: CHROMIUM_FLAGS,
      viewport: { width: 1280, height: 900 },
    })
  })

  after(async () => {
    await context?.close()
    await web?.stop()
    if (profileDir) await rm(profileDir, { recursive: true, force: true })
  })

  async function freshPage(): Promise<Page> {
    await context.clearCookies()
    // A visitor who already answered the cookie banner, so it covers nothing.
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    const page = await context.newPage()
    await page.goto(`${web.url}/auth`)
    await page.evaluate(() => localStorage.clear())
    return page
  }

  const mailTo = (to: string, type: string) =>
    web
      .mail()
      .filter((m) => m.to === to && m.type === type)
      .at(-1)

  async function signIn(page: Page, email: string, password: string) {
    await page.goto(`${web.url}/auth`)
    await page.fill('#auth-email', email)
    await page.fill('#auth-password', password)
    await page.getByRole('button', { name: 'Sign In', exact: true }).click()
  }

  async function navLabels(page: Page): Promise<string[]> {
    const sidebar = page.locator('aside nav').first()
    await sidebar.waitFor()
    return (await sidebar.locator(':scope > a, :scope > div > button').allInnerTexts()).map((t) => t.trim())
  }

  async function choose(page: Page, trigger: string, option: string) {
    await page.click(trigger)
    await page.getByRole('option', { name: option, exact: true }).click()
  }

  it('registers a school, confirms the address, completes the profile with a logo and lands on the dashboard', async () => {
    const page = await freshPage()
    await page.goto(`${web.url}/auth?mode=signup`)
    await page.getByText('Create admin account').waitFor()
    await page.fill('#auth-school', 'Riverdale International School')
    await page.fill('#auth-name', 'Amina Njoya')
    await page.fill('#auth-email', ADMIN_EMAIL)
    await page.fill('#auth-password', ADMIN_PASSWORD)
    await page.getByRole('button', { name: 'Create school account' }).click()
    await page.getByText('Check your email to confirm your account, then sign in.').waitFor()
    await page.getByRole('heading', { name: 'Welcome back' }).waitFor()
    assert.equal(await page.inputValue('#auth-email'), ADMIN_EMAIL)

    const confirmation = mailTo(ADMIN_EMAIL, 'signup')
    assert.ok(confirmation, 'a confirmation link was mailed')
    // Opened from the mail on another device: the address is confirmed, this browser still signs in.
    const confirmed = await fetch(confirmation.link, { redirect: 'manual' })
    const landing = new URL(confirmed.headers.get('location') ?? '')
    assert.equal(landing.origin, web.url)
    assert.match(landing.hash, /access_token=/)
    await signIn(page, ADMIN_EMAIL, ADMIN_PASSWORD)
    await page.waitForURL(`${web.url}/onboarding`)
    await page.getByRole('heading', { name: 'Tell us about your school' }).waitFor()
    assert.equal(await page.locator('aside nav').count(), 0, 'onboarding shows no sidebar')

    // School identity (the name comes from the registration).
    await page.waitForFunction(() => (document.querySelector('#sp-name') as HTMLInputElement)?.value !== '')
    assert.equal(await page.inputValue('#sp-name'), 'Riverdale International School')
    await page.getByRole('button', { name: 'Continue' }).click()
    await page.getByText('Please fill in the required fields on this step').waitFor()
    await page.fill('#sp-founded_year', '1998')
    await choose(page, '#sp-school_type', 'Secondary')
    await choose(page, '#sp-ownership', 'Private')
    await page.getByRole('button', { name: 'Continue' }).click()
    // Contact & location.
    await page.fill('#sp-address', '12 Avenue Kennedy')
    await page.fill('#sp-city', 'Douala')
    await page.fill('#sp-country', 'Cameroon')
    await page.fill('#sp-phone', '+237 600 000 000')
    await page.getByRole('button', { name: 'Continue' }).click()
    // Leadership.
    await page.fill('#sp-proprietor_name', 'Paul Ekwe')
    await page.fill('#sp-principal_name', 'Amina Njoya')
    await page.getByRole('button', { name: 'Continue' }).click()
    // Branding: logo and palette.
    const logo = await readFile(join(repoRoot, 'client/public/favicon.png'))
    await page.setInputFiles('#sp-logo', { name: 'crest.png', mimeType: 'image/png', buffer: logo })
    await page.getByText('Logo uploaded').waitFor()
    const preview = page.getByAltText('School logo')
    await preview.waitFor()
    assert.match((await preview.getAttribute('src')) ?? '', /\/storage\/v1\/object\/sign\/school-logos\//)
    await page.getByRole('button', { name: /Emerald/ }).click()
    assert.equal(await page.getByRole('button', { name: /Emerald/ }).getAttribute('aria-pressed'), 'true')
    await page.getByRole('button', { name: 'Continue' }).click()
    // Academic setup.
    await choose(page, '#sp-language_of_instruction', 'Bilingual')
    await choose(page, '#sp-grading_scale', 'Marks out of 20')
    await page.getByRole('button', { name: 'Continue' }).click()
    // Documents, then finish.
    await page.getByRole('button', { name: 'Finish & open dashboard' }).click()
    await page.getByText('School profile completed').waitFor()
    await page.waitForURL(`${web.url}/dashboard`)

    assert.deepEqual(await navLabels(page), [
      'Dashboard',
      'PEOPLE',
      'ACADEMICS',
      'FINANCE',
      'ENGAGEMENT',
      'Audit log',
      'Settings',
    ])
    await page.getByText('Administrator').first().waitFor()
    const primary = await page.evaluate(() => document.documentElement.style.getPropertyValue('--primary'))
    assert.equal(primary, '#047857')
    await page.getByAltText('Riverdale International School logo').first().waitFor()

    const db = new DatabaseSync(join(web.dataDir, 'talvo.db'), { readOnly: true })
    const school = db
      .prepare(
        'SELECT s.* FROM schools s JOIN profiles p ON p.school_id = s.id JOIN auth_users u ON u.id = p.id WHERE u.email = ?',
      )
      .get(ADMIN_EMAIL) as Record<string, unknown>
    db.close()
    assert.match(String(school.logo_url), /^[0-9a-f-]{36}\/logo-\d+\.png$/)
    assert.equal(school.onboarding_step, 6)
    assert.ok(school.onboarding_completed_at)
    assert.equal(school.brand_primary, '#047857')
    assert.equal(school.city, 'Douala')
    assert.equal(school.language_of_instruction, 'bilingual')

    // Signing out clears the brand colours and lands on the sign-in page.
    await page.getByRole('button', { name: 'Sign out' }).first().click()
    await page.waitForURL((url) => url.pathname === '/auth')
    assert.equal(await page.evaluate(() => document.documentElement.style.getPropertyValue('--primary')), '')
    await page.close()
  })

  it("keeps a teacher inside the teacher's paths", async () => {
    const teacher = web.demoAccounts.find((account) => account.role === 'teacher')!
    const page = await freshPage()
    await signIn(page, teacher.email, teacher.password)
    await page.waitForURL(`${web.url}/dashboard`)
    assert.deepEqual(await navLabels(page), ['Dashboard', 'Classes', 'Messages', 'Honour roll', 'Library'])
    await page.goto(`${web.url}/students`)
    await page.waitForURL(`${web.url}/dashboard`)
    await page.goto(`${web.url}/classes`)
    // The page's own heading shows only once the route guard let the teacher in.
    await page.getByRole('heading', { name: 'Classes', level: 1 }).waitFor()
    assert.equal(new URL(page.url()).pathname, '/classes')
    await page.close()
  })

  it("shows the backend's own message for a wrong password", async () => {
    const teacher = web.demoAccounts.find((account) => account.role === 'teacher')!
    const probe = createClient(web.url, web.anonKey, { auth: { persistSession: false } })
    const { error } = await probe.auth.signInWithPassword({ email: teacher.email, password: 'not-the-password' })
    assert.ok(error?.message)
    const page = await freshPage()
    await signIn(page, teacher.email, 'not-the-password')
    await page.getByText(error.message, { exact: true }).waitFor()
    assert.equal(new URL(page.url()).pathname, '/auth')
    await page.close()
  })

  it('sets a new password through the mailed reset link', async () => {
    const account = web.demoAccounts.find((entry) => entry.role === 'parent')!
    const page = await freshPage()
    await page.fill('#auth-email', '  no-dot@example  ')
    await page.getByRole('button', { name: 'Forgot password?' }).click()
    await page.getByText('Enter your email address first, then tap Forgot password.').waitFor()
    await page.fill('#auth-email', `  ${account.email} `)
    await page.getByRole('button', { name: 'Forgot password?' }).click()
    await page.getByText('Password reset email sent.', { exact: false }).waitFor()
    const reset = mailTo(account.email, 'recovery')
    assert.ok(reset, 'a reset link was mailed to the trimmed address')

    await page.goto(reset.link)
    await page.waitForURL((url) => url.pathname === '/reset-password')
    await page.getByText('Choose a new password for your account.').waitFor()
    await page.fill('#reset-password', 'fresh-password-77')
    await page.fill('#reset-confirm', 'fresh-password-78')
    await page.getByRole('button', { name: 'Update password' }).click()
    await page.getByText('Passwords do not match.').waitFor()
    await page.fill('#reset-confirm', 'fresh-password-77')
    await page.getByRole('button', { name: 'Update password' }).click()
    await page.getByText('Password updated. You are now signed in.').waitFor()
    await page.waitForURL(`${web.url}/dashboard`)

    const probe = createClient(web.url, web.anonKey, { auth: { persistSession: false } })
    const { error } = await probe.auth.signInWithPassword({ email: account.email, password: 'fresh-password-77' })
    assert.equal(error, null)
    await page.close()
  })
})
