// The desktop host on the demonstration school: in one host, as a school's shared computer is
// used, each demonstration account in turn (administrator, teacher, parent, student) signs in,
// waits for its own first sync, opens every page of its navigation and its main detail pages as
// their links do, timing each to its data, and signs out. Then the host stays idle. Prints the
// memory (PSS) of the host's process tree after each first sync, after each page, after the tour,
// a minute later and at the end of the idle time, and the processor share each program used over
// the idle time. Not a test.
//   node bench/desktop-pages.ts    (TALVO_BENCH_SCHOOL=regular, TALVO_BENCH_IDLE_SECONDS=600,
//   TALVO_BENCH_ROLES=admin,teacher to tour only those accounts)
import { execFile } from 'node:child_process'
import { readdirSync } from 'node:fs'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { promisify } from 'node:util'
import { navigationFor } from '../client/shell/navigation.ts'
import type { Role } from '../client/data/hooks/profile.ts'
import { startDesktopRig, stopDesktopRig, type DesktopHome, type DesktopRig } from '../e2e/support/desktop-app.ts'
import { atPath, clickButton, signInThroughForm } from '../e2e/support/desktop-page.ts'
import { repoRoot, startWebDeployment } from '../e2e/support/web-deployment.ts'
import { newSession, type Session } from '../e2e/support/webdriver.ts'
import { cpuByProgram, cpuSeconds, findProcess, pssByProgram, pssMiB } from '../e2e/support/process-tree.ts'
import { report } from './report.ts'

const large = (process.env.TALVO_BENCH_SCHOOL ?? 'large') === 'large'
const SETTLE_SECONDS = 60
const idleSeconds = Number(process.env.TALVO_BENCH_IDLE_SECONDS ?? (large ? 600 : 20))
const ROLES: readonly Role[] = ['admin', 'teacher', 'parent', 'student']
const roles = (process.env.TALVO_BENCH_ROLES?.split(',') ?? ROLES) as Role[]
const PASSWORD = 'benchmark password 1'
const BUILD_DIR = join(repoRoot, 'build/bench-desktop-pages')
const run = promisify(execFile)
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms))

// Opens the page as its link does and answers, once the page's content has not changed and no
// skeleton has shown for 400 ms, the time from the navigation to the first painted frame after its
// last change, and the longest time between two frames till then: a page that shows its data and
// then freezes while it builds the rest is timed as shown, but its freeze is seen. Charts drawing
// themselves in are not changes of the data.
const VISIT = `const [path, done] = [arguments[0], arguments[arguments.length - 1]];
  const since = performance.now();
  let changed = since;
  const observer = new MutationObserver((records) => {
    const drawn = (record) => (record.target.nodeType === 1 ? record.target : record.target.parentElement)?.closest('svg');
    if (!records.every(drawn)) changed = performance.now();
  });
  observer.observe(document.querySelector('main') ?? document.body, { childList: true, subtree: true, characterData: true });
  history.pushState({}, '', path);
  dispatchEvent(new PopStateEvent('popstate'));
  let ready = 0;
  let last = since;
  let frozen = 0;
  const check = () => {
    const now = performance.now();
    frozen = Math.max(frozen, now - last);
    last = now;
    if (document.querySelector('[aria-busy="true"], .animate-pulse') || ready <= changed) ready = now;
    if (now - ready >= 400) {
      observer.disconnect();
      done({ ms: ready - since, frozen });
    } else requestAnimationFrame(check);
  };
  requestAnimationFrame(check);`

// The dashboard is where the app opens: timed from a reload of the page, as the app opens it.
const REOPEN = `const done = arguments[arguments.length - 1];
  let ready = 0;
  const check = () => {
    const now = performance.now();
    const shown = document.querySelector('aside nav') && !document.querySelector('[aria-busy="true"], .animate-pulse');
    if (!shown || ready === 0) ready = now;
    if (now - ready >= 400) done(ready);
    else requestAnimationFrame(check);
  };
  requestAnimationFrame(check);`

const mirrorFolder = (home: DesktopHome) => join(home.folder, 'config', 'org.talvo.lumenfold')
const mirrorFiles = (home: DesktopHome): string[] => {
  try {
    return readdirSync(mirrorFolder(home)).filter((name) => /^talvo-local-.*\.db$/.test(name))
  } catch {
    return []
  }
}

// Reads the account's mirror read-only; null while it cannot be opened or lacks the table yet.
function readMirror<T>(file: string, read: (db: DatabaseSync) => T): T | null {
  try {
    const db = new DatabaseSync(file, { readOnly: true })
    try {
      return read(db)
    } finally {
      db.close()
    }
  } catch {
    return null
  }
}

const firstId = (db: DatabaseSync, sql: string, ...values: string[]): string | null =>
  (db.prepare(sql).get(...values) as { id: string } | undefined)?.id ?? null

// The detail pages a role opens from its lists or its dashboard, by ids read from its mirror: the
// teacher's own class, a parent's child, the student's own record.
function detailPaths(role: Role, db: DatabaseSync, profileId: string): string[] {
  const field = (name: string) => `json_extract(data, '$.${name}')`
  if (role === 'admin') {
    const classId = firstId(db, `SELECT id FROM classes ORDER BY ${field('name')} LIMIT 1`)
    const studentId = firstId(db, `SELECT id FROM students ORDER BY ${field('last_name')} LIMIT 1`)
    const teacherId = firstId(db, `SELECT id FROM teachers ORDER BY ${field('last_name')} LIMIT 1`)
    return [
      ...(classId ? [`/classes/${classId}`] : []),
      ...(studentId ? [`/students/${studentId}`, `/report-cards/${studentId}`] : []),
      ...(teacherId ? [`/teachers/${teacherId}`] : []),
    ]
  }
  if (role === 'teacher') {
    // The class the teacher leads, or else one where the teacher takes a subject.
    const classId = firstId(
      db,
      `SELECT json_extract(x.data, '$.class_id') AS id FROM (
          SELECT json_object('class_id', id, 'teacher_id', json_extract(data, '$.teacher_id')) AS data, 0 AS rank FROM classes
          UNION ALL SELECT data, 1 FROM class_subjects) x
        JOIN teachers t ON json_extract(x.data, '$.teacher_id') = t.id
        WHERE json_extract(t.data, '$.profile_id') = ? ORDER BY x.rank LIMIT 1`,
      profileId,
    )
    return classId ? [`/classes/${classId}`] : []
  }
  const studentId =
    role === 'parent'
      ? firstId(
          db,
          `SELECT ${field('student_id')} AS id FROM guardian_links WHERE ${field('parent_profile_id')} = ?`,
          profileId,
        )
      : firstId(db, `SELECT id FROM students WHERE ${field('profile_id')} = ?`, profileId)
  return studentId ? [`/report-cards/${studentId}`] : []
}

// Signs the account in, waits for its first sync (recorded in its own mirror) and answers the
// mirror file and the account's id.
async function signInAndSync(session: Session, home: DesktopHome, email: string) {
  const before = new Set(mirrorFiles(home))
  const started = Date.now()
  await signInThroughForm(session, email, PASSWORD)
  await atPath(session, '/dashboard', 120_000)
  const deadline = Date.now() + 30 * 60_000
  while (Date.now() < deadline) {
    const name = mirrorFiles(home).find((file) => !before.has(file))
    const file = name ? join(mirrorFolder(home), name) : null
    const synced =
      file &&
      readMirror(file, (db) => Boolean(db.prepare("SELECT value FROM sync_meta WHERE key = 'last_full_sync'").get()))
    if (file && name && synced) {
      const profileId = name.replace(/^talvo-local-/, '').replace(/\.db$/, '')
      return { file, profileId, seconds: (Date.now() - started) / 1000 }
    }
    await pause(1000)
  }
  throw new Error(`no first sync for ${email}`)
}

const web = await startWebDeployment({ clientOrigins: ['talvo://localhost'] })
let rig: Partial<DesktopRig> = {}
try {
  process.env.TALVO_DEMO_PASSWORD = PASSWORD
  const demo = JSON.parse(await web.run(['demo', ...(large ? ['--large'] : [])])) as {
    accounts: { role: string; email: string }[]
  }
  // A host of its own that embeds the client built for this backend.
  await run('cmake', ['-S', repoRoot, '-B', BUILD_DIR, '-G', 'Ninja', `-DTALVO_CLIENT_DIR=${web.webRoot}`])
  await run('cmake', ['--build', BUILD_DIR, '--target', 'talvo-lumenfold'], { maxBuffer: 64 * 1024 * 1024 })
  rig = await startDesktopRig(join(BUILD_DIR, 'talvo-lumenfold'))
  const { home, driver } = rig as DesktopRig
  const session = await newSession(driver, home.launcher)
  try {
    const host = await findProcess(home.launcher)
    for (const [index, role] of roles.entries()) {
      const account = demo.accounts.find((candidate) => candidate.role === role)
      if (!account) throw new Error(`the demonstration school has no ${role} account`)
      if (index > 0) await clickButton(session, 'Sign out')
      const { file, profileId, seconds } = await signInAndSync(session, home, account.email)
      report({ measure: `desktop ${role}: sign-in to the end of the first sync`, value: seconds, unit: 's' })
      const synced = await pssMiB(host)
      report({
        measure: `desktop memory after the ${role}'s first sync (PSS of the process tree)`,
        value: synced,
        unit: 'MiB',
      })
      await session.navigate(await session.url())
      const opened = await session.executeAsync<number>(REOPEN)
      report({ measure: `desktop ${role} /dashboard (the app reopened): time to data`, value: opened, unit: 'ms' })
      const nav = navigationFor(role, { platformStaff: false, desktop: true })
      const paths = [
        ...nav
          .flatMap((entry) => (entry.type === 'group' ? entry.items.map((item) => item.to) : [entry.to]))
          .filter((path) => path !== '/dashboard'),
        ...(readMirror(file, (db) => detailPaths(role, db, profileId)) ?? []),
        // Back to the dashboard by its link, as from any other page.
        '/dashboard',
      ]
      for (const path of paths) {
        const { ms, frozen } = await session.executeAsync<{ ms: number; frozen: number }>(VISIT, path)
        const page = path.replace(/\/[0-9a-f-]{36}$/, '/:id')
        report({ measure: `desktop ${role} ${page}: time to data`, value: Math.max(ms, 0.001), unit: 'ms' })
        if (frozen >= 100)
          report({ measure: `desktop ${role} ${page}: longest time between two frames`, value: frozen, unit: 'ms' })
        // What the page holds once shown: the tree's memory beside what it was after the first sync.
        report({
          measure: `desktop ${role} ${page}: memory`,
          value: await pssMiB(host),
          unit: 'MiB',
          reference: { label: `after the ${role}'s first sync`, value: synced },
        })
      }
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
