// Benchmark of the desktop sync: first sync of a large school into an empty mirror, an unchanged
// re-sync, and a filtered mirror read of one class's attendance on one day. The mirror runs on the
// SQL service double (node:sqlite, same statements and value rules); the backend is the local one.
//   npm run bench:sync     (TALVO_BENCH_SCALE=0.25 for a quicker, smaller school)
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { performance } from 'node:perf_hooks'
import { afterAll, beforeAll, it } from 'vitest'
import { bindLocalAccount, localQuery, setSqlOpener } from '../local-store'
import { pushOutbox } from '../outbox'
import { pullAll } from '../pull'
import { createSchoolAdmin, startLocalBackend } from '../testing/local-backend'
import type { LocalBackend, SchoolAdmin } from '../testing/local-backend'
import { createSqlServiceDouble } from '../testing/sql-service-double'

const scale = Number(process.env.TALVO_BENCH_SCALE ?? 1)
const CLASSES = Math.max(2, Math.round(40 * scale))
const PER_CLASS = 30
const SCHOOL_DAYS = Math.max(2, Math.round(40 * scale))
const SUBJECTS = 10

const folder = mkdtempSync(join(tmpdir(), 'talvo-bench-'))
const service = createSqlServiceDouble(folder)
let backend: LocalBackend
let school: SchoolAdmin
let rows = 0

function day(index: number): string {
  return new Date(Date.UTC(2026, 0, 5 + index)).toISOString().slice(0, 10)
}

function seed(): { classId: string; date: string } {
  const s = school.schoolId
  const insert = (table: string, row: Record<string, unknown>) => {
    rows += 1
    return backend.insert(table, { school_id: s, ...row })
  }
  const year = insert('academic_years', { name: '2026', is_current: 1 })
  const term = insert('terms', { academic_year_id: year, name: 'Term 1', is_current: 1 })
  const subjects = Array.from({ length: SUBJECTS }, (_, i) => insert('subjects', { name: `Subject ${i}` }))
  const classes: string[] = []
  for (let c = 0; c < CLASSES; c += 1) {
    const teacher = insert('teachers', { full_name: `Teacher ${c}` })
    const klass = insert('classes', { name: `Form ${c}`, teacher_id: teacher })
    classes.push(klass)
    const classSubjects = subjects.map((subject) => insert('class_subjects', { class_id: klass, subject_id: subject }))
    const assessment = insert('assessments', {
      class_subject_id: classSubjects[0],
      term_id: term,
      name: 'Test 1',
      kind: 'test',
      max_score: 20,
      weight: 1,
    })
    for (let p = 0; p < PER_CLASS; p += 1) {
      const student = insert('students', { first_name: `S${c}-${p}`, last_name: `Family ${p}`, status: 'active' })
      insert('enrollments', { student_id: student, class_id: klass })
      insert('marks', { assessment_id: assessment, student_id: student, score: (p % 20) + 0.5 })
      for (let d = 0; d < SCHOOL_DAYS; d += 1) {
        insert('attendance', {
          student_id: student,
          class_id: klass,
          date: day(d),
          status: p % 9 === 0 ? 'absent' : 'present',
        })
      }
    }
  }
  return { classId: classes[0] as string, date: day(0) }
}

async function timed(label: string, count: number, action: () => Promise<unknown>): Promise<void> {
  const start = performance.now()
  await action()
  const ms = performance.now() - start
  console.log(`${label}: ${count} rows in ${ms.toFixed(0)} ms (${Math.round((count * 1000) / ms)} rows/s)`)
}

beforeAll(async () => {
  setSqlOpener(service.open)
  backend = await startLocalBackend()
  school = await createSchoolAdmin(backend, 'Benchmark school')
})

afterAll(async () => {
  await backend.close()
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

it('measures the desktop sync', async () => {
  backend.query('BEGIN')
  const { classId, date } = seed()
  backend.query('COMMIT')
  const total = rows + 2 // the school and the administrator's profile
  bindLocalAccount(school.userId)
  const sync = async () => {
    await pushOutbox(school.client)
    await pullAll(school.schoolId, undefined, school.client)
  }
  await timed('first sync into an empty mirror', total, sync)
  await timed('unchanged re-sync', total, sync)
  let matched = 0
  const reads = 20
  const start = performance.now()
  for (let i = 0; i < reads; i += 1) {
    matched = (await localQuery('attendance', { eq: { class_id: classId, date }, order: { column: 'student_id' } }))
      .length
  }
  const ms = (performance.now() - start) / reads
  console.log(
    `filtered mirror read (one class, one day): ${matched} of ${CLASSES * PER_CLASS * SCHOOL_DAYS} attendance rows in ${ms.toFixed(1)} ms`,
  )
})
