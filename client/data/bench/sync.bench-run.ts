// Benchmark of the desktop sync on the local backend's large demonstration school: first sync
// into an empty mirror, an unchanged re-sync, and a filtered mirror read of one class's attendance
// on one day. The mirror runs on the SQL service double (node:sqlite, the same statements and
// value rules as the shell's SQL service).
//   npm run bench:sync          (TALVO_BENCH_SCHOOL=regular for the small demonstration school)
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { performance } from 'node:perf_hooks'
import { afterAll, beforeAll, it } from 'vitest'
import { bindLocalAccount, localQuery, setSqlOpener } from '../store/local-store'
import { MIRRORED_TABLES } from '../store/mirror-schema'
import { pushOutbox } from '../sync/outbox'
import { pullAll } from '../sync/pull'
import { loadDemoSchool, startLocalBackend } from '../testing/local-backend'
import type { LocalBackend } from '../testing/local-backend'
import { createSqlServiceDouble } from '../testing/sql-service-double'

const large = (process.env.TALVO_BENCH_SCHOOL ?? 'large') === 'large'

const folder = mkdtempSync(join(tmpdir(), 'talvo-bench-'))
const service = createSqlServiceDouble(folder)
let backend: LocalBackend

async function timed(label: string, rows: number, action: () => Promise<unknown>): Promise<void> {
  const start = performance.now()
  await action()
  const ms = performance.now() - start
  console.log(`${label}: ${rows} rows in ${ms.toFixed(0)} ms (${Math.round((rows * 1000) / ms)} rows/s)`)
}

beforeAll(async () => {
  setSqlOpener(service.open)
  backend = await startLocalBackend()
})

afterAll(async () => {
  await backend.close()
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

it('measures the desktop sync', async () => {
  const demo = loadDemoSchool(backend, large)
  const client = await backend.signedIn(demo.adminEmail, demo.password)
  const { data: session } = await client.auth.getUser()
  bindLocalAccount(session.user?.id ?? '')

  let rows = 0
  for (const kind of MIRRORED_TABLES) {
    const column = kind === 'schools' ? 'id' : 'school_id'
    const [count] = backend.query(`SELECT count(*) AS n FROM "${kind}" WHERE ${column} = ?`, demo.schoolId)
    rows += Number(count?.n ?? 0)
  }
  const [busiest] = backend.query(
    'SELECT class_id, date, count(*) AS n FROM attendance WHERE school_id = ? GROUP BY class_id, date ORDER BY n DESC LIMIT 1',
    demo.schoolId,
  )
  const [attendanceCount] = backend.query('SELECT count(*) AS n FROM attendance WHERE school_id = ?', demo.schoolId)

  const sync = async () => {
    await pushOutbox(client)
    await pullAll(demo.schoolId, undefined, client)
  }
  await timed('first sync into an empty mirror', rows, sync)
  await timed('unchanged re-sync', rows, sync)

  const reads = 10
  let matched = 0
  const start = performance.now()
  for (let i = 0; i < reads; i += 1) {
    const eq = { class_id: String(busiest?.class_id), date: String(busiest?.date) }
    matched = (await localQuery('attendance', { eq, order: { column: 'student_id' } })).length
  }
  const ms = (performance.now() - start) / reads
  console.log(
    `filtered mirror read (one class, one day): ${matched} of ${Number(attendanceCount?.n)} attendance rows in ${ms.toFixed(1)} ms`,
  )
})
