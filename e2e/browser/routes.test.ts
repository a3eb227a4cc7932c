// The client's start-up, route table, guards and cookie consent in real Chromium,
// against the local backend's authentication service. A small static server serves the
// client build (the document for every client path) and records the page-view
// operation, until the local backend serves the web deployment itself.
import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import type { Session } from '@supabase/supabase-js'
import type { Browser, BrowserContext, Page } from 'playwright-core'
import { launchChromium } from '../support/chromium.ts'
import { startLocalBackend, type LocalBackend } from '../support/local-backend.ts'
import { buildClient, type ClientBuild } from '../support/client-build.ts'
import { startStaticSite, type StaticSite } from '../support/static-site.ts'
import { waitUntil } from '../support/wait.ts'

// The language service's stored-choice key.
const LANGUAGE_KEY = 'brisvane.language'

// The about page's own heading, once its module has loaded.
const ABOUT_HEADING = /We build tools for the people who run schools/

const PUBLIC_TITLES: Record<string, string> = {
  '/about': 'About us — Talvo Lumenfold',
  '/auth': 'Sign in or register your school — Talvo Lumenfold',
  '/careers': 'Careers — Join the Talvo Lumenfold team',
  '/contact': 'Contact — Talk to the Talvo Lumenfold team',
  '/cookies': 'Cookie Policy — Talvo Lumenfold',
  '/download': 'Download for Windows — Talvo Lumenfold',
  '/features': 'Features — Talvo Lumenfold School Management',
  '/for-schools': 'For schools — Talvo Lumenfold',
  '/parent-signup': 'Parent sign-up — Talvo Lumenfold',
  '/platforms': 'Platforms — Talvo Lumenfold on mobile, desktop and web',
  '/privacy': 'Privacy Policy — Talvo Lumenfold',
  '/reset-password': 'Reset your password — Talvo Lumenfold',
  '/security': 'Security — How Talvo Lumenfold protects your school data',
  '/student-signup': 'Student sign-up — Talvo Lumenfold',
  '/support': 'Support — Help with your Talvo Lumenfold workspace',
  '/teacher-signup': 'Teacher sign-up — Talvo Lumenfold',
  '/terms': 'Terms of Service — Talvo Lumenfold',
  '/verify/K7QX2M9P': 'Verify a Talvo Lumenfold record',
  '/': 'Talvo Lumenfold — Connecting schools, empowering education',
}

const SIGNED_IN_TITLES: Record<string, string> = {
  '/announcements': 'Announcements — Talvo Lumenfold',
  '/attendance': 'Attendance — Talvo Lumenfold',
  '/audit-log': 'Audit log — Talvo Lumenfold',
  '/communication': 'Communication — Talvo Lumenfold',
  '/dashboard': 'Dashboard — Talvo Lumenfold',
  '/duplicate-students': 'Duplicate students — Talvo Lumenfold',
  '/fees': 'Outstanding fees — Talvo Lumenfold',
  '/finance': 'Fees & payments — Talvo Lumenfold',
  '/gradebook': 'Gradebook — Talvo Lumenfold',
  '/honour-roll': 'Honour roll — Talvo Lumenfold',
  '/leads': 'Leads — Talvo Lumenfold',
  '/library': 'Digital library — Talvo Lumenfold',
  '/messages': 'Messages — Talvo Lumenfold',
  '/onboarding': 'Complete your school profile — Talvo Lumenfold',
  '/reports': 'Report cards — Talvo Lumenfold',
  '/settings': 'Academic settings — Talvo Lumenfold',
  '/subjects': 'Subjects — Talvo Lumenfold',
  '/sync-conflicts': 'Sync conflicts — Talvo Lumenfold',
  '/timetable': 'Timetable — Talvo Lumenfold',
  '/classes': 'Classes — Talvo Lumenfold',
  '/classes/': 'Classes — Talvo Lumenfold',
  '/classes/c-101': 'Class detail — Talvo Lumenfold',
  '/id-cards/s-7': 'Student ID card — Talvo Lumenfold',
  '/receipts/p-3': 'Payment receipt — Talvo Lumenfold',
  '/report-cards/s-7?term=t-2': 'Report card — Talvo Lumenfold',
  '/students': 'Students — Talvo Lumenfold',
  '/students/s-7': 'Student profile — Talvo Lumenfold',
  '/teachers/': 'Teachers — Talvo Lumenfold',
  '/teachers/t-4': 'Teacher profile — Talvo Lumenfold',
}

type PageViewReport = { path: string; referrer: string | null; locale: string }

let backend: LocalBackend
let site: StaticSite
let browser: Browser
let client: ClientBuild
const pageViews: PageViewReport[] = []
// A session the backend confirms, and one whose account has signed out everywhere.
let liveSession: Session
let revokedSession: Session

// With e-mail confirmation off (the local backend's default) sign-up returns a session.
async function signedUpSession(label: string): Promise<Session> {
  const email = `${label}-${Date.now()}@school.test`
  const { data, error } = await backend.client().auth.signUp({ email, password: 'correct horse 1' })
  if (error || !data.session) throw error ?? new Error('no session after sign-up')
  return data.session
}

// The strings of the serialised `data` object, by member name.
function decodePageView(body: string): PageViewReport {
  type Node = { t?: number; s?: string; p?: { k: string[]; v: Node[] } }
  const data = (JSON.parse(body) as { t: Node }).t.p?.v[0]
  const record: Record<string, string | null> = {}
  data?.p?.k.forEach((key, index) => (record[key] = data.p?.v[index]?.s ?? null))
  return record as PageViewReport
}

before(async () => {
  backend = await startLocalBackend()
  liveSession = await signedUpSession('head')
  revokedSession = await signedUpSession('former')
  const revoker = backend.client()
  await revoker.auth.setSession(revokedSession)
  const { error } = await revoker.auth.signOut({ scope: 'global' })
  if (error) throw error

  site = await startStaticSite((request, response, body) => {
    if (!(request.url ?? '').startsWith('/_serverFn/')) return false
    pageViews.push(decodePageView(body))
    response.writeHead(200, { 'content-type': 'application/json' }).end('null')
    return true
  })
  client = await buildClient({ url: backend.url, publishableKey: backend.anonKey })
  site.serve(client.dist)
  browser = await launchChromium()
})

after(async () => {
  await browser?.close()
  await site?.stop()
  await client?.remove()
  await backend?.stop()
})

type Setup = { session?: Session; language?: string; consent?: string; offline?: boolean }

// A fresh browser context, with a stored session, language or consent as a returning visitor has them.
async function newContext(setup: Setup = {}) {
  const context = await browser.newContext()
  await context.addInitScript(
    (values) => {
      // The backend client's storage key: "sb-" + the first label of the backend's host + "-auth-token".
      if (values.session) localStorage.setItem('sb-127-auth-token', JSON.stringify(values.session))
      if (values.language) localStorage.setItem(values.languageKey, values.language)
      if (values.consent) document.cookie = `talvo_consent=${values.consent};path=/`
      if (values.offline) Object.defineProperty(Navigator.prototype, 'onLine', { get: () => false })
    },
    { ...setup, languageKey: LANGUAGE_KEY },
  )
  return context
}

// Every request the page makes to the authentication service's user endpoint.
function userReads(page: Page): string[] {
  const reads: string[] = []
  page.on('request', (request) => {
    if (request.url().startsWith(`${backend.url}/auth/v1/user`)) reads.push(request.method())
  })
  return reads
}

async function open(context: BrowserContext, path: string, options: { referer?: string } = {}): Promise<Page> {
  const page = await context.newPage()
  await page.goto(site.origin + path, options)
  return page
}

const pathname = (page: Page) => new URL(page.url()).pathname
const waitForTitle = (page: Page, title: string) =>
  page.waitForFunction((expected) => document.title === expected, title, { timeout: 30_000 })

describe('start-up and the route table', () => {
  it('gives every public path its title', async () => {
    const context = await newContext({ consent: 'essential' })
    const page = await context.newPage()
    for (const [path, title] of Object.entries(PUBLIC_TITLES)) {
      await page.goto(site.origin + path)
      await waitForTitle(page, title).catch(async () => assert.fail(`${path}: title "${await page.title()}"`))
    }
    await context.close()
  })

  it('gives every signed-in path its title once the session is confirmed', async () => {
    const context = await newContext({ session: liveSession, consent: 'essential' })
    const page = await context.newPage()
    for (const [path, title] of Object.entries(SIGNED_IN_TITLES)) {
      await page.goto(site.origin + path)
      await waitForTitle(page, title).catch(async () => assert.fail(`${path}: title "${await page.title()}"`))
      assert.equal(pathname(page), new URL(site.origin + path).pathname, path)
    }
    await context.close()
  })

  it('sends a deep link without a session to /auth, replacing the history entry', async () => {
    const context = await newContext()
    const page = await open(context, '/students')
    await page.waitForURL(`${site.origin}/auth`)
    await waitForTitle(page, PUBLIC_TITLES['/auth']!)
    // The signed-in path left no entry behind: going back leaves the site.
    await page.goBack()
    assert.equal(page.url(), 'about:blank')
    await context.close()
  })

  it('shows the first page in French when French is stored, and English for an unsupported choice', async () => {
    const french = await newContext({ language: 'fr' })
    const page = await open(french, '/about')
    await page.waitForFunction(() => document.documentElement.lang === 'fr')
    await page.getByRole('button', { name: 'Tout accepter' }).waitFor()
    await french.close()

    const other = await newContext({ language: 'de' })
    const englishPage = await open(other, '/about')
    await englishPage.getByRole('button', { name: 'Accept all' }).waitFor()
    assert.equal(await englishPage.evaluate(() => document.documentElement.lang), 'en')
    await other.close()
  })

  it('shows the not-found page for unknown paths, also under a signed-in path, and goes home without a reload', async () => {
    const context = await newContext({ consent: 'essential' })
    for (const path of ['/no/such/page', '/settings/extra']) {
      const page = await open(context, path)
      await page.getByText('Page not found').waitFor()
      assert.equal(await page.locator('p', { hasText: /^404$/ }).count(), 1)
      assert.equal(pathname(page), path)
      await page.evaluate(() => ((window as unknown as { sameDocument: boolean }).sameDocument = true))
      await page.getByRole('link', { name: 'Go home' }).click()
      await page.waitForURL(`${site.origin}/`)
      assert.equal(await page.evaluate(() => (window as unknown as { sameDocument?: boolean }).sameDocument), true)
      await page.close()
    }
    await context.close()
  })
})

describe('the document and the error page', () => {
  it('serves one document without page content or banner for every path', async () => {
    const root = await (await fetch(`${site.origin}/`)).text()
    const deep = await (await fetch(`${site.origin}/students/s-7`)).text()
    assert.equal(deep, root)
    assert.match(root, /^<!DOCTYPE html><html lang="en">/)
    assert.match(root, /<section aria-label="Notifications alt\+T" tabindex="-1" aria-live="polite"/)
    assert.doesNotMatch(root, /Accept all|<h1|<main/)
    assert.match(root, /"tsr-scroll-restoration-v1_3"/)
  })

  it('starts normally when the saved scroll positions are unreadable', async () => {
    const context = await newContext()
    await context.addInitScript(() => sessionStorage.setItem('tsr-scroll-restoration-v1_3', '{not json'))
    const page = await context.newPage()
    const errors: string[] = []
    page.on('pageerror', (error) => errors.push(error.message))
    await page.goto(`${site.origin}/about`)
    await waitForTitle(page, PUBLIC_TITLES['/about']!)
    await page.getByRole('heading', { level: 1, name: ABOUT_HEADING }).waitFor()
    assert.deepEqual(errors, [])
    await context.close()
  })

  it('shows the error page when a page module cannot be fetched, and "Try again" loads it once it can', async () => {
    const context = await newContext()
    const blocked = (url: URL) => /^\/assets\/about-[\w-]+\.js$/.test(url.pathname)
    await context.route(blocked, (route) => route.abort())
    const page = await open(context, '/about')
    await page.getByRole('heading', { name: "This page didn't load" }).waitFor()
    assert.equal(await page.getByRole('button', { name: 'Accept all' }).count(), 0)
    await context.unroute(blocked)
    await page.getByRole('button', { name: 'Try again' }).click()
    await waitForTitle(page, PUBLIC_TITLES['/about']!)
    await page.getByRole('heading', { level: 1, name: ABOUT_HEADING }).waitFor()
    await context.close()
  })
})

describe('the session guard', () => {
  it('online, sends a session the backend no longer knows (403) to /auth', async () => {
    const context = await newContext({ session: revokedSession })
    const page = await open(context, '/dashboard')
    await page.waitForURL(`${site.origin}/auth`)
    await context.close()
  })

  it('opens the page with the stored user when the service gives no answer', async () => {
    const context = await newContext({ session: revokedSession })
    await context.route(`${backend.url}/auth/v1/user`, (route) => route.abort('connectionrefused'))
    const page = await context.newPage()
    const reads = userReads(page)
    await page.goto(`${site.origin}/dashboard`)
    await waitForTitle(page, SIGNED_IN_TITLES['/dashboard']!)
    assert.equal(pathname(page), '/dashboard')
    assert.ok(reads.length > 0, 'the guard asked the service')
    await context.close()
  })

  it('offline, opens the page with the stored session', async () => {
    // The session was revoked: had the guard's answer been a refusal, the page would be /auth.
    // (Once the page is open, the signed-in layout may try to read the user for its profile;
    // that the guard itself skips the service offline is covered by its unit tests.)
    const context = await newContext({ session: revokedSession, offline: true })
    const page = await context.newPage()
    // Title and path read together at every change of the document, from its start, and told to
    // the test at once: the layout's own user read may sign the revoked session out afterwards, so
    // the page may show only briefly.
    let shown = false
    await page.exposeFunction('signedInSettingsShown', () => (shown = true))
    await page.addInitScript((title) => {
      const check = () => {
        if (document.title === title && location.pathname === '/settings')
          void (window as unknown as { signedInSettingsShown: () => Promise<void> }).signedInSettingsShown()
      }
      new MutationObserver(check).observe(document, { subtree: true, childList: true, characterData: true })
    }, SIGNED_IN_TITLES['/settings'])
    await page.goto(`${site.origin}/settings`)
    await waitUntil(() => shown, 'the signed-in /settings page')
    await context.close()
  })

  it('offline, sends an expired session that cannot be refreshed to /auth', async () => {
    const expired = { ...revokedSession, expires_at: Math.floor(Date.now() / 1000) - 60 }
    const context = await newContext({ session: expired, offline: true })
    const page = await open(context, '/settings')
    await page.waitForURL(`${site.origin}/auth`)
    await context.close()
  })
})

describe('cookie consent and page views', () => {
  it('rejecting writes the essential choice and never reports a page', async () => {
    const context = await newContext()
    const page = await open(context, '/features')
    const before = pageViews.length
    await page.getByRole('button', { name: 'Reject non-essential' }).click()
    await page.getByRole('button', { name: 'Accept all' }).waitFor({ state: 'detached' })
    const cookies = await context.cookies()
    const consent = cookies.find((cookie) => cookie.name === 'talvo_consent')
    assert.equal(consent?.value, 'essential')
    assert.equal(consent?.path, '/')
    assert.equal(consent?.sameSite, 'Lax')
    assert.ok(consent && consent.expires - Date.now() / 1000 > 364 * 86400)
    await page.reload()
    await page.getByRole('heading').first().waitFor()
    // A page view or the banner would come from the page's own requests and scripts: once the
    // network has gone quiet, neither is still on its way.
    await page.waitForLoadState('networkidle')
    assert.equal(await page.getByRole('button', { name: 'Accept all' }).count(), 0)
    assert.equal(pageViews.length, before)
    await context.close()
  })

  it('accepting reports the page at once and every later change of path, not of the fragment', async () => {
    const context = await newContext({ language: 'fr' })
    const page = await open(context, '/no-such-page', { referer: 'https://example.org/' })
    const before = pageViews.length
    await page.getByRole('button', { name: 'Tout accepter' }).click()
    const reportsAfter = async (count: number) => {
      await waitUntil(() => pageViews.length >= before + count, `${count} page view report(s)`)
      return pageViews.slice(before)
    }
    assert.deepEqual(await reportsAfter(1), [{ path: '/no-such-page', referrer: 'https://example.org/', locale: 'fr' }])
    await page.getByRole('link', { name: "Retour à l'accueil" }).click()
    assert.deepEqual((await reportsAfter(2))[1], { path: '/', referrer: 'https://example.org/', locale: 'fr' })
    await page.evaluate(() => (location.hash = 'top'))
    // Back twice: to "/" without the fragment (a fragment change again), then to the first path.
    // Reports keep their order, so the next one names that path only if neither fragment change
    // reported anything.
    await page.goBack()
    await page.goBack()
    const reports = await reportsAfter(3)
    assert.equal(reports[2]?.path, '/no-such-page', JSON.stringify(reports))
    await context.close()
  })
})
