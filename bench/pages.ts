// Every page of every role in Chromium against the local backend's web deployment with the
// demonstration school, the navigation's pages and the detail pages reached from them (a class, a
// student, a teacher, a receipt, a report card, their tabs): each page's time to data (from the navigation to the last of its reads, its
// skeletons gone), the requests it made and the bytes they brought, beside the same run's timetable
// page; and the time a keystroke in the students' search takes to reach the screen. Not a test.
//   node bench/pages.ts            (TALVO_BENCH_SCHOOL=regular for the small school)
//   TALVO_BENCH_ONLY=keystroke node bench/pages.ts
//   TALVO_BENCH_PAGES=admin:/fees,admin:/reports node bench/pages.ts   (those pages alone)
//   TALVO_BENCH_TRACE=1 node bench/pages.ts   (also lists each page's requests with their sizes)
//   TALVO_BENCH_PAGES='teacher:/classes/{class},teacher:#Attendance' node bench/pages.ts
// A detail page names its record as {class}, {student}, {teacher}, {payment} or {child} (the first
// record of the kind the signed-in user reaches, read through the page); `#Name` opens that tab of
// the page visited before it.
import type { Page } from 'playwright-core'
import { launchChromium } from '../e2e/support/chromium.ts'
import { startWebDeployment } from '../e2e/support/web-deployment.ts'
import { ADMIN_NAV, FAMILY_NAV, TEACHER_NAV, type NavEntry } from '../client/shell/navigation.ts'
import { median, report } from './report.ts'

const large = (process.env.TALVO_BENCH_SCHOOL ?? 'large') === 'large'
const PASSWORD = 'benchmark password 1'
// A page has its data once nothing has loaded and no skeleton has shown for this long.
const QUIET_MS = 400
const TRACE = process.env.TALVO_BENCH_TRACE === '1'

const paths = (nav: readonly NavEntry[]) =>
  nav.flatMap((entry) => (entry.type === 'group' ? entry.items.map((item) => item.to) : [entry.to]))

// The detail pages each role reaches from its navigation (teachers open no student's page, families
// only report cards and receipts; settings is one page, already in the navigation).
const DETAILS: Record<string, string[]> = {
  admin: [
    '/classes/{class}',
    '#Attendance',
    '#Marks',
    '/students/{student}',
    '#Attendance',
    '#Grades',
    '#Fees',
    '/teachers/{teacher}',
    '/receipts/{payment}',
    '/report-cards/{student}',
    '/id-cards/{student}',
  ],
  teacher: ['/classes/{class}', '#Attendance', '#Marks'],
  parent: ['/report-cards/{child}', '/report-cards/{child2}', '/receipts/{payment}'],
  student: ['/report-cards/{student}', '/receipts/{payment}'],
}
/** `role:/path,role:/path` as the pages to visit, grouped by role. */
function chosenPages(list: string): Record<string, string[]> {
  const chosen: Record<string, string[]> = {}
  for (const item of list.split(',')) {
    const [role, path] = item.trim().split(':')
    if (role && path) (chosen[role] ??= []).push(path)
  }
  return chosen
}

// TALVO_BENCH_ONLY=keystroke: the administrator's students page alone, for the keystroke figure.
const PAGES: Record<string, string[]> =
  process.env.TALVO_BENCH_ONLY === 'keystroke'
    ? { admin: ['/students'] }
    : process.env.TALVO_BENCH_PAGES
      ? chosenPages(process.env.TALVO_BENCH_PAGES)
      : {
          admin: [...paths(ADMIN_NAV), ...DETAILS.admin],
          teacher: [...paths(TEACHER_NAV), ...DETAILS.teacher],
          parent: [...paths(FAMILY_NAV), ...DETAILS.parent],
          student: [...paths(FAMILY_NAV), ...DETAILS.student],
        }

interface Visit {
  ms: number
  requests: number
  bytes: number
}

const web = await startWebDeployment()
const browser = await launchChromium()
try {
  process.env.TALVO_DEMO_PASSWORD = PASSWORD
  const demo = JSON.parse(await web.run(['demo', ...(large ? ['--large'] : [])])) as {
    accounts: { role: string; email: string }[]
  }
  const accounts = Object.keys(PAGES).flatMap((role) => demo.accounts.filter((a) => a.role === role).slice(0, 1))

  const visits: Array<{ role: string; path: string } & Visit> = []
  let keystrokes: number[] = []
  for (const account of accounts) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    const page = await context.newPage()
    await page.goto(`${web.url}/auth`)
    await page.fill('#auth-email', account.email)
    await page.fill('#auth-password', PASSWORD)
    // The dashboard is where signing in lands: its figure runs from the click.
    const landing = { requests: 0, bytes: 0 }
    const signedIn = settled(page, performance.now(), landing)
    await page.getByRole('button', { name: 'Sign In', exact: true }).click()
    await page.waitForURL(/\/dashboard/, { timeout: 120_000 })
    visits.push({ role: account.role, path: '/dashboard (from sign-in)', ms: await signedIn, ...landing })
    const wanted = PAGES[account.role] ?? []
    const ids = wanted.some((path) => path.includes('{')) ? await recordIds(page, account.role) : {}
    let shown = ''
    for (const template of wanted) {
      if (template === '/dashboard') continue
      if (template.startsWith('#')) {
        const tab = template.slice(1)
        if (shown) visits.push({ role: account.role, path: `${shown} ${tab} tab`, ...(await openTab(page, tab)) })
        continue
      }
      const path = template.replace(/\{(\w+)\}/g, (_, name: string) => ids[name] ?? '')
      if (path.includes('//') || path.endsWith('/')) {
        console.log(`${account.role} ${template}: no record to open`)
        shown = ''
        continue
      }
      shown = template
      visits.push({ role: account.role, path: template, ...(await visit(page, path)) })
      if (account.role === 'admin' && path === '/students') keystrokes = await searchKeystrokes(page)
    }
    await context.close()
  }

  const reference = visits.find((v) => v.role === 'admin' && v.path === '/timetable')
  for (const { role, path, ms, requests, bytes } of visits) {
    report({
      measure: `${role} ${path}: time to data (${requests} requests, ${Math.round(bytes / 1024)} KiB)`,
      value: ms,
      unit: 'ms',
      reference: reference ? { label: 'timetable page', value: reference.ms } : undefined,
    })
  }
  if (keystrokes.length > 0) {
    report({ measure: 'keystroke in the students search to screen, median', value: median(keystrokes), unit: 'ms' })
    report({
      measure: 'keystroke in the students search to screen, slowest',
      value: Math.max(...keystrokes),
      unit: 'ms',
    })
  }
} finally {
  await browser.close()
  await web.stop()
}

/** Opens `path` as a click on its link would (no reload), and waits for its data. */
async function visit(page: Page, path: string): Promise<Visit> {
  const counts = { requests: 0, bytes: 0 }
  const start = performance.now()
  const watching = settled(page, start, counts)
  // Resolves at the first frame painted after the route changed.
  await page.evaluate(
    (to) =>
      new Promise((done) => {
        window.history.pushState({}, '', to)
        window.dispatchEvent(new PopStateEvent('popstate', { state: {} }))
        requestAnimationFrame(() => requestAnimationFrame(done))
      }),
    path,
  )
  const painted = performance.now() - start
  return { ms: Math.max(await watching, painted), ...counts }
}

/** Clicks a tab of the page shown and waits for its data. */
async function openTab(page: Page, name: string): Promise<Visit> {
  const counts = { requests: 0, bytes: 0 }
  const start = performance.now()
  const watching = settled(page, start, counts)
  await page.getByRole('tab', { name, exact: true }).click()
  return { ms: await watching, ...counts }
}

/** The backend's rows for `query` as the signed-in user reads them (outside any page's figure). */
async function asUser<T>(page: Page, query: string): Promise<T[]> {
  return page.evaluate(
    async ({ url, anonKey, query }) => {
      const key = Object.keys(localStorage).find((name) => name.endsWith('-auth-token'))
      const session = JSON.parse(localStorage.getItem(key ?? '') ?? 'null') as { access_token: string } | null
      const response = await fetch(`${url}/rest/v1/${query}`, {
        headers: { apikey: anonKey, authorization: `Bearer ${session?.access_token ?? ''}` },
      })
      if (!response.ok) throw new Error(`${query}: ${response.status} ${await response.text()}`)
      return (await response.json()) as T[]
    },
    { url: web.url, anonKey: web.anonKey, query },
  )
}

/** The records the detail pages open: the first of each kind the signed-in user reaches. */
async function recordIds(page: Page, role: string): Promise<Record<string, string>> {
  const userId = await page.evaluate(() => {
    const key = Object.keys(localStorage).find((name) => name.endsWith('-auth-token'))
    return (JSON.parse(localStorage.getItem(key ?? '') ?? 'null') as { user: { id: string } } | null)?.user.id ?? ''
  })
  const first = async (query: string, column = 'id') => (await asUser<Record<string, string>>(page, query))[0]?.[column]
  const ids: Record<string, string | undefined> = {}
  if (role === 'admin') {
    // A student with a payment, so the student's fees and the receipt have something to show.
    const [paid] = await asUser<{ id: string; student_id: string }>(
      page,
      'payments?select=id,student_id&order=id&limit=1',
    )
    ids.payment = paid?.id
    ids.student = paid?.student_id
    if (ids.student)
      ids.class = await first(
        `enrollments?select=class_id&student_id=eq.${ids.student}&order=class_id&limit=1`,
        'class_id',
      )
    if (ids.class) ids.teacher = await first(`classes?select=teacher_id&id=eq.${ids.class}`, 'teacher_id')
  } else if (role === 'teacher') {
    const teacher = await first(`teachers?select=id&profile_id=eq.${userId}`)
    if (teacher) ids.class = await first(`classes?select=id&teacher_id=eq.${teacher}&order=name&limit=1`)
  } else if (role === 'parent') {
    const children = await asUser<{ student_id: string }>(
      page,
      `guardian_links?select=student_id&parent_profile_id=eq.${userId}&order=student_id`,
    )
    ids.child = children[0]?.student_id
    ids.child2 = children[1]?.student_id
    ids.student = ids.child
  } else if (role === 'student') {
    ids.student = await first(`students?select=id&profile_id=eq.${userId}`)
  }
  if (ids.student && !ids.payment)
    ids.payment = await first(`payments?select=id&student_id=eq.${ids.student}&order=id&limit=1`)
  return Object.fromEntries(Object.entries(ids).filter((entry): entry is [string, string] => entry[1] !== undefined))
}

/** Waits until the page has been quiet (no request open or finished, no skeleton) for a while. */
async function settled(page: Page, start: number, counts: { requests: number; bytes: number }): Promise<number> {
  let open = 0
  let last = start
  const begun = () => {
    open += 1
    counts.requests += 1
    last = performance.now()
  }
  const ended = (request: import('playwright-core').Request) => {
    open -= 1
    last = performance.now()
    void request
      .sizes()
      .then((sizes) => {
        counts.bytes += sizes.responseBodySize
        if (TRACE) console.log(`  ${request.method()} ${decodeURIComponent(request.url())} ${sizes.responseBodySize} B`)
      })
      .catch(() => undefined)
  }
  const failed = () => {
    open -= 1
    last = performance.now()
  }
  page.on('request', begun)
  page.on('requestfinished', ended)
  page.on('requestfailed', failed)
  try {
    const deadline = start + 120_000
    while (performance.now() < deadline) {
      const busy = await page.evaluate(() => document.querySelector('[aria-busy="true"], .animate-pulse') !== null)
      if (busy || open > 0) last = performance.now()
      else if (performance.now() - last >= QUIET_MS) break
      await new Promise((done) => setTimeout(done, 25))
    }
    return last - start
  } finally {
    page.off('request', begun)
    page.off('requestfinished', ended)
    page.off('requestfailed', failed)
  }
}

/**
 * Types into the students' search one key at a time; each figure runs from the key's event to the
 * first frame painted after the list last changed for it.
 */
async function searchKeystrokes(page: Page): Promise<number[]> {
  const field = page.getByPlaceholder(/search/i).first()
  await field.click()
  const times: number[] = []
  for (const key of ['a', 'n', 'Backspace', 'Backspace', 'e', 'Backspace']) {
    await page.evaluate(() => {
      type Probe = { keyAt: number; paintedAt: number; changes: number; observer?: MutationObserver }
      const probe = window as unknown as Probe
      const painted = () => requestAnimationFrame(() => (probe.paintedAt = performance.now()))
      probe.paintedAt = 0
      probe.changes = 0
      probe.observer?.disconnect()
      probe.observer = new MutationObserver(() => {
        probe.changes += 1
        painted()
      })
      probe.observer.observe(document.querySelector('main') ?? document.body, {
        subtree: true,
        childList: true,
        characterData: true,
        attributes: true,
      })
      const onKey = () => {
        probe.keyAt = performance.now()
        painted()
      }
      window.addEventListener('keydown', onKey, { once: true, capture: true })
    })
    await page.keyboard.press(key)
    times.push(
      await page.evaluate(
        () =>
          new Promise<number>((done) => {
            const probe = window as unknown as { keyAt: number; paintedAt: number; changes: number }
            let seen = -1
            // Quiet for 200 ms: the deferred list has caught up with the field.
            const check = () => {
              if (probe.changes !== seen || probe.paintedAt === 0) {
                seen = probe.changes
                setTimeout(check, 200)
              } else done(probe.paintedAt - probe.keyAt)
            }
            setTimeout(check, 200)
          }),
      ),
    )
  }
  return times
}
