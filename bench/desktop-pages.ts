// The desktop host on the demonstration school: signed in as the administrator (whose navigation
// holds every page the other roles have), it waits for the first sync, opens every page as its
// link does and times each to its data, then stays idle. Prints the memory (PSS) of the host's
// process tree after the first sync, after each page, after the tour, a minute later and at the
// end of the idle time, and the processor share each program used over the idle time. Not a test.
//   node bench/desktop-pages.ts    (TALVO_BENCH_SCHOOL=regular, TALVO_BENCH_IDLE_SECONDS=600)
import { execFile } from 'node:child_process'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { promisify } from 'node:util'
import { ADMIN_NAV } from '../client/shell/navigation.ts'
import { startDesktopRig, stopDesktopRig, type DesktopRig } from '../e2e/support/desktop-app.ts'
import { atPath, mirrorFile, signInThroughForm } from '../e2e/support/desktop-page.ts'
import { repoRoot, startWebDeployment } from '../e2e/support/web-deployment.ts'
import { newSession } from '../e2e/support/webdriver.ts'
import { cpuByProgram, cpuSeconds, findProcess, pssByProgram, pssMiB } from './process-tree.ts'
import { report } from './report.ts'

const large = (process.env.TALVO_BENCH_SCHOOL ?? 'large') === 'large'
const SETTLE_SECONDS = 60
const idleSeconds = Number(process.env.TALVO_BENCH_IDLE_SECONDS ?? (large ? 600 : 20))
const PASSWORD = 'benchmark password 1'
const BUILD_DIR = join(repoRoot, 'build/bench-desktop-pages')
const run = promisify(execFile)
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms))

// Opens the page as its link does and answers, once no skeleton has shown for 400 ms, the time
// from the navigation to the first painted frame without one.
const VISIT = `const [path, done] = [arguments[0], arguments[arguments.length - 1]];
  const since = performance.now();
  history.pushState({}, '', path);
  dispatchEvent(new PopStateEvent('popstate'));
  let ready = 0;
  const check = () => {
    const now = performance.now();
    if (document.querySelector('[aria-busy="true"], .animate-pulse') || ready === 0) ready = now;
    if (now - ready >= 400) done(ready - since);
    else requestAnimationFrame(check);
  };
  requestAnimationFrame(check);`

const web = await startWebDeployment({ clientOrigins: ['talvo://localhost'] })
let rig: Partial<DesktopRig> = {}
try {
  process.env.TALVO_DEMO_PASSWORD = PASSWORD
  const demo = JSON.parse(await web.run(['demo', ...(large ? ['--large'] : [])])) as {
    accounts: { role: string; email: string }[]
  }
  const admin = demo.accounts.find((account) => account.role === 'admin')
  if (!admin) throw new Error('the demonstration school has no administrator')
  // A host of its own that embeds the client built for this backend.
  await run('cmake', ['-S', repoRoot, '-B', BUILD_DIR, '-G', 'Ninja', `-DTALVO_CLIENT_DIR=${web.webRoot}`])
  await run('cmake', ['--build', BUILD_DIR, '--target', 'talvo-lumenfold'], { maxBuffer: 64 * 1024 * 1024 })
  rig = await startDesktopRig(join(BUILD_DIR, 'talvo-lumenfold'))
  const { home, driver } = rig as DesktopRig
  const session = await newSession(driver, home.launcher)
  try {
    const host = await findProcess(home.launcher)
    await signInThroughForm(session, admin.email, PASSWORD)
    await atPath(session, '/dashboard', 120_000)
    // The first sync is done once the mirror records it.
    const deadline = Date.now() + 30 * 60_000
    while (Date.now() < deadline) {
      const synced = (() => {
        try {
          const db = new DatabaseSync(mirrorFile(home), { readOnly: true })
          try {
            return Boolean(db.prepare("SELECT value FROM sync_meta WHERE key = 'last_full_sync'").get())
          } finally {
            db.close()
          }
        } catch {
          return false
        }
      })()
      if (synced) break
      await pause(1000)
    }

    const paths = ADMIN_NAV.flatMap((entry) =>
      entry.type === 'group' ? entry.items.map((item) => item.to) : [entry.to],
    )
    const afterSync = await pssMiB(host)
    report({ measure: 'desktop memory after the first sync (PSS of the process tree)', value: afterSync, unit: 'MiB' })
    for (const path of paths) {
      const ms = await session.executeAsync<number>(VISIT, path)
      report({ measure: `desktop admin ${path}: time to data`, value: Math.max(ms, 0.001), unit: 'ms' })
      // What the page holds once shown: the tree's memory beside what it was after the first sync.
      report({
        measure: `desktop admin ${path}: memory`,
        value: await pssMiB(host),
        unit: 'MiB',
        reference: { label: 'after the first sync', value: afterSync },
      })
    }

    const afterTour = await pssMiB(host)
    // A minute to give back what the tour took; then the idle time proper, over which the memory
    // must not grow and the processor stay nearly still.
    await pause(SETTLE_SECONDS * 1000)
    const idleStart = await pssMiB(host)
    const programsAtIdleStart = await pssByProgram(host)
    const cpuBefore = await cpuSeconds(host)
    const programsBefore = await cpuByProgram(host)
    await pause(idleSeconds * 1000)
    const cpuAfter = await cpuSeconds(host)
    const programsAfter = await cpuByProgram(host)
    const idleEnd = await pssMiB(host)
    report({ measure: 'desktop memory after every page (PSS of the process tree)', value: afterTour, unit: 'MiB' })
    report({
      measure: `desktop memory ${SETTLE_SECONDS} s after the tour`,
      value: idleStart,
      unit: 'MiB',
      reference: { label: 'after every page', value: afterTour },
    })
    report({
      measure: `desktop memory after ${idleSeconds} s more idle`,
      value: idleEnd,
      unit: 'MiB',
      reference: { label: 'at the start of the idle time', value: idleStart },
    })
    // Which program holds it: the host, its web process or its network process.
    for (const [program, mib] of await pssByProgram(host)) {
      const before = programsAtIdleStart.get(program)
      if (mib >= 10)
        report({
          measure: `desktop memory at the end, ${program}`,
          value: mib,
          unit: 'MiB',
          ...(before ? { reference: { label: 'at the start of the idle time', value: before } } : {}),
        })
    }
    report({
      measure: `desktop idle processor share over ${idleSeconds} s`,
      value: ((cpuAfter - cpuBefore) / idleSeconds) * 100,
      unit: '% of a core',
    })
    // Which program wakes while idle.
    for (const [program, seconds] of programsAfter) {
      const share = ((seconds - (programsBefore.get(program) ?? 0)) / idleSeconds) * 100
      if (share >= 0.05)
        report({ measure: `desktop idle processor share, ${program}`, value: share, unit: '% of a core' })
    }
  } finally {
    await session.close()
  }
} finally {
  await stopDesktopRig(rig)
  await web.stop()
}
