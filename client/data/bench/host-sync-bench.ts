// Benchmark of the desktop sync through the real desktop host: the data layer's sync code runs in
// the host's page and writes the mirror through the shell's SQL service, against the local
// backend's large demonstration school. Each figure comes with its reference from the same run:
// the same rows bulk-loaded into SQLite in one transaction, and the same attendance read from a
// table with real columns and an index on them. Not a test.
//   npm run bench:sync:host        (TALVO_BENCH_SCHOOL=regular for the small school)
import { mkdtempSync, readFileSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { report } from '../../../bench/report.ts'
import { MIRRORED_TABLES } from '../store/mirror-schema.ts'
import { loadDemoSchool, startLocalBackend } from '../testing/local-backend.ts'
import { makeDesktopHome } from '../../../e2e/support/desktop-app.ts'
import { newSession, startWebKitWebDriver } from '../../../e2e/support/webdriver.ts'
import { startXvfb } from '../../../e2e/support/xvfb.ts'

const large = (process.env.TALVO_BENCH_SCHOOL ?? 'large') === 'large'
const bundle = readFileSync(resolve(import.meta.dirname, '../../../build/sync-bench/host-entry.js'), 'utf8')

// The reference figures: the school's rows bulk-loaded into a fresh SQLite file in one transaction,
// and the class-and-day read from a table with real columns and an index on them.
function referenceTimes(schoolId: string, classId: string, date: string): { bulkMs: number; readMs: number } {
  const folder = mkdtempSync(join(tmpdir(), 'talvo-bench-reference-'))
  const target = new DatabaseSync(join(folder, 'reference.db'))
  try {
    target.exec('PRAGMA journal_mode = WAL')
    const rowsOf = (kind: string) =>
      backend.query(`SELECT * FROM "${kind}" WHERE ${kind === 'schools' ? 'id' : 'school_id'} = ?`, schoolId)
    let bulkMs = 0
    for (const kind of MIRRORED_TABLES) {
      const rows = rowsOf(kind)
      target.exec(`CREATE TABLE "${kind}" (id TEXT PRIMARY KEY, data TEXT NOT NULL)`)
      const start = performance.now()
      target.exec('BEGIN')
      const insert = target.prepare(`INSERT INTO "${kind}" (id, data) VALUES (?, ?)`)
      for (const row of rows) insert.run(String(row.id), JSON.stringify(row))
      target.exec('COMMIT')
      bulkMs += performance.now() - start
    }
    target.exec(
      'CREATE TABLE attendance_columns (id TEXT PRIMARY KEY, class_id TEXT, date TEXT, student_id TEXT, data TEXT)',
    )
    target.exec('BEGIN')
    const insert = target.prepare('INSERT INTO attendance_columns VALUES (?, ?, ?, ?, ?)')
    for (const row of rowsOf('attendance')) {
      insert.run(String(row.id), String(row.class_id), String(row.date), String(row.student_id), JSON.stringify(row))
    }
    target.exec('COMMIT')
    target.exec('CREATE INDEX attendance_columns_class_date ON attendance_columns (class_id, date)')
    const reads = 10
    const read = target.prepare(
      'SELECT data FROM attendance_columns WHERE class_id = ? AND date = ? ORDER BY student_id',
    )
    const start = performance.now()
    for (let i = 0; i < reads; i += 1) read.all(classId, date).map((row) => JSON.parse(String(row.data)))
    return { bulkMs, readMs: (performance.now() - start) / reads }
  } finally {
    target.close()
    rmSync(folder, { recursive: true, force: true })
  }
}

type Outcome =
  | { ok: true; result: { firstMs: number; resyncMs: number; readMs: number; matched: number } }
  | { ok: false; error: string }

const backend = await startLocalBackend(['--client-origin', 'talvo://localhost'])
const display = await startXvfb()
const home = await makeDesktopHome(display.name)
const driver = await startWebKitWebDriver(home.env)
try {
  const demo = loadDemoSchool(backend, large)
  let rows = 0
  for (const kind of MIRRORED_TABLES) {
    const [count] = backend.query(
      `SELECT count(*) AS n FROM "${kind}" WHERE ${kind === 'schools' ? 'id' : 'school_id'} = ?`,
      demo.schoolId,
    )
    rows += Number(count?.n ?? 0)
  }
  const [busiest] = backend.query(
    'SELECT class_id, date, count(*) AS n FROM attendance WHERE school_id = ? GROUP BY class_id, date ORDER BY n DESC LIMIT 1',
    demo.schoolId,
  )
  const [attendance] = backend.query('SELECT count(*) AS n FROM attendance WHERE school_id = ?', demo.schoolId)

  const session = await newSession(driver, home.launcher)
  try {
    await session.execute(bundle)
    await session.execute(
      `window.__talvoBenchOutcome = null;
       window.__talvoSyncBench(arguments[0]).then(
         (result) => { window.__talvoBenchOutcome = { ok: true, result }; },
         (error) => { window.__talvoBenchOutcome = { ok: false, error: String(error && error.message || error) }; });`,
      {
        url: backend.url,
        anonKey: backend.anonKey,
        email: demo.adminEmail,
        password: demo.password,
        schoolId: demo.schoolId,
        classId: String(busiest?.class_id),
        date: String(busiest?.date),
      },
    )
    let outcome: Outcome | null = null
    while (!outcome) {
      await new Promise((done) => setTimeout(done, 1000))
      outcome = await session.execute<Outcome | null>('return window.__talvoBenchOutcome')
    }
    if (!outcome.ok) throw new Error(outcome.error)
    const { firstMs, resyncMs, readMs, matched } = outcome.result
    const reference = referenceTimes(demo.schoolId, String(busiest?.class_id), String(busiest?.date))
    report({
      measure: `first sync through the host (${rows} rows)`,
      value: firstMs / 1000,
      unit: 's',
      reference: { label: 'bulk load into SQLite', value: reference.bulkMs / 1000 },
    })
    report({ measure: 'unchanged re-sync through the host (target < 5 s)', value: resyncMs / 1000, unit: 's' })
    report({
      measure: `class-and-day attendance read (${matched} of ${Number(attendance?.n)} rows)`,
      value: readMs,
      unit: 'ms',
      reference: { label: 'indexed columns', value: reference.readMs },
    })
  } finally {
    await session.close()
  }
} finally {
  await driver.stop()
  await display.stop()
  await home.remove()
  await backend.close()
}
