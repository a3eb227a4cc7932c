// Cold start and memory of the desktop host against Chromium's app window on the same client build,
// both on one X display: the time from launch to the painted sign-in page with a fresh profile and
// with the profile kept, split where the page's navigation starts (before it: the program and its web
// processes starting; after it: loading and running the page until its first contentful paint), and
// the memory (PSS) of each program's process tree on that page. Not a test.
//   node bench/startup.ts            (TALVO_BENCH_RUNS=1 for one run each)
import { mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { chromium } from 'playwright-core'
import { desktopBinary, makeDesktopHome, type DesktopHome } from '../e2e/support/desktop-app.ts'
import { startStaticSite } from '../e2e/support/static-site.ts'
import { newSession, startWebKitWebDriver } from '../e2e/support/webdriver.ts'
import { startXvfb } from '../e2e/support/xvfb.ts'
import { pssMiB } from '../e2e/support/process-tree.ts'
import { median, report } from './report.ts'

const runs = Number(process.env.TALVO_BENCH_RUNS ?? 3)
const dist = resolve(import.meta.dirname, '../client/dist')

// Resolves once the page shows the sign-in title and a frame has been painted after it.
const PAINTED = `const done = arguments[arguments.length - 1];
  const check = () => /^Sign in/.test(document.title) && document.querySelector("input[type=password]")
    ? requestAnimationFrame(() => requestAnimationFrame(() => done(true)))
    : setTimeout(check, 10);
  check();`

// When the page's navigation started (milliseconds since the epoch, as Date.now()) and its first
// contentful paint, read from the page once it is painted.
const PHASES = `const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
  return JSON.stringify({ origin: performance.timeOrigin, paint: paint ? paint.startTime : 0 })`
type Phases = { origin: number; paint: number }
type Timings = { fresh: number[]; kept: number[]; navigation: number[]; paint: number[]; memory: number[] }
const timings = (): Timings => ({ fresh: [], kept: [], navigation: [], paint: [], memory: [] })

// Both phases of a fresh start, launched at `launched` (Date.now()).
function notePhases(into: Timings, launched: number, phases: Phases): void {
  into.navigation.push(phases.origin - launched)
  if (phases.paint > 0) into.paint.push(phases.paint)
}

const settle = () => new Promise((done) => setTimeout(done, 2000))

const display = await startXvfb()
const site = await startStaticSite()
site.serve(dist)
const driver = { current: null as Awaited<ReturnType<typeof startWebKitWebDriver>> | null }
try {
  const host = timings()
  const browser = timings()

  for (let run = 0; run < runs; run += 1) {
    // The desktop host, started by WebKitWebDriver through a launcher that notes its process id.
    const home: DesktopHome = await makeDesktopHome(display.name)
    driver.current = await startWebKitWebDriver(home.env)
    const pidFile = join(home.folder, 'host.pid')
    await writeFile(
      home.launcher,
      `#!/bin/sh\n"${desktopBinary}" "$@" &\necho $! > "${pidFile}"\nwait $!\necho $? > "${join(home.folder, 'exit-status')}"\n`,
    )
    try {
      for (const kind of ['fresh', 'kept'] as const) {
        const launched = Date.now()
        const start = performance.now()
        const session = await newSession(driver.current, home.launcher)
        await session.executeAsync(PAINTED)
        host[kind].push(performance.now() - start)
        if (kind === 'fresh') notePhases(host, launched, JSON.parse(await session.execute<string>(PHASES)) as Phases)
        if (kind === 'kept') {
          await settle()
          host.memory.push(await pssMiB(Number(await readFile(pidFile, 'utf8'))))
        }
        await session.close()
        await home.exitStatus()
      }
    } finally {
      await driver.current.stop()
      driver.current = null
      await home.remove()
    }

    // Chromium's app window on the same build, on a profile folder of its own.
    const profile = await mkdtemp(join(tmpdir(), 'talvo-chromium-'))
    try {
      for (const kind of ['fresh', 'kept'] as const) {
        const launched = Date.now()
        const start = performance.now()
        const context = await chromium.launchPersistentContext(profile, {
          executablePath: '/usr/bin/chromium',
          headless: false,
          env: { ...process.env, DISPLAY: display.name },
          args: [
            '--no-sandbox',
            '--no-first-run',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
            `--app=${site.origin}/auth`,
          ],
        })
        const page = context.pages()[0] ?? (await context.waitForEvent('page'))
        await page.waitForFunction(
          () => /^Sign in/.test(document.title) && document.querySelector('input[type=password]'),
        )
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))))
        browser[kind].push(performance.now() - start)
        if (kind === 'fresh') {
          notePhases(browser, launched, JSON.parse(await page.evaluate<string>(`(() => { ${PHASES} })()`)) as Phases)
        }
        if (kind === 'kept') {
          await settle()
          const cmdlines = await readdir('/proc')
          let root = 0
          for (const name of cmdlines) {
            if (!/^\d+$/.test(name)) continue
            const cmd = await readFile(`/proc/${name}/cmdline`, 'utf8').catch(() => '')
            if (cmd.includes(`--user-data-dir=${profile}`) && !cmd.includes('--type=')) root = Number(name)
          }
          browser.memory.push(root ? await pssMiB(root) : 0)
        }
        await context.close()
      }
    } finally {
      await rm(profile, { recursive: true, force: true })
    }
  }

  const chromiumRef = (values: number[]) => ({ label: 'Chromium app window', value: median(values) })
  report({
    measure: 'cold start to painted sign-in, fresh profile',
    value: median(host.fresh),
    unit: 'ms',
    reference: chromiumRef(browser.fresh),
  })
  report({
    measure: 'cold start to painted sign-in, profile kept',
    value: median(host.kept),
    unit: 'ms',
    reference: chromiumRef(browser.kept),
  })
  report({
    measure: 'fresh start: launch to the navigation start of the page',
    value: median(host.navigation),
    unit: 'ms',
    reference: chromiumRef(browser.navigation),
  })
  report({
    measure: 'fresh start: navigation start to first contentful paint',
    value: median(host.paint),
    unit: 'ms',
    reference: chromiumRef(browser.paint),
  })
  report({
    measure: 'memory on the sign-in page (PSS of the process tree)',
    value: median(host.memory),
    unit: 'MiB',
    reference: chromiumRef(browser.memory),
  })
} finally {
  await driver.current?.stop()
  await site.stop()
  await display.stop()
}
