// Throughput of the local backend, for comparing later changes (not a test).
//
//   npx node backend/bench/bench.ts [seconds per phase, default 5] [concurrent clients, default 8]
//
// Starts the built backend on a free port with a fresh data folder, seeds one school with 1,000
// students, then measures, each for the given time with the given number of concurrent
// clients: list reads (GET of all 1,000 students with an embed-free select, ordered), small list
// reads (one class's roster with embedded students), single-row inserts and single-row
// updates through supabase-js, signed in as the school's administrator. Prints one JSON line.
import { randomUUID } from 'node:crypto'
import { startBackend, createSchool } from '../tests/conformance/support/backend.ts'

const seconds = Number(process.argv[2] ?? 5)
const concurrency = Number(process.argv[3] ?? 8)

const backend = await startBackend()
try {
  const school = await createSchool(backend, 'bench')
  const db = school.admin.client
  const students = Array.from({ length: 1000 }, (_, i) => ({
    id: randomUUID(),
    school_id: school.id,
    first_name: `First${i}`,
    last_name: `Last${i % 97}`,
    status: 'active',
  }))
  const seeded = await db.from('students').insert(students)
  if (seeded.error) throw new Error(seeded.error.message)

  async function measure(name: string, op: (i: number) => Promise<{ error: unknown }>) {
    const end = performance.now() + seconds * 1000
    let done = 0
    let failed = 0
    await Promise.all(
      Array.from({ length: concurrency }, async () => {
        while (performance.now() < end) {
          const { error } = await op(done)
          if (error) failed++
          done++
        }
      }),
    )
    return { name, perSecond: Math.round(done / seconds), failed }
  }

  const results = [
    await measure('list read, 1000 rows', () => db.from('students').select('*').order('last_name')),
    await measure('list read, roster with embeds', () =>
      db.from('enrollments').select('id, students(*)').eq('class_id', school.classId),
    ),
    await measure('single-row insert', (i) =>
      db.from('guardians').insert({ id: randomUUID(), school_id: school.id, full_name: `Guardian ${i}` }),
    ),
    await measure('single-row update', (i) =>
      db
        .from('students')
        .update({ grade_level: `Grade ${i % 12}` })
        .eq('id', students[i % students.length].id),
    ),
  ]
  console.log(JSON.stringify({ seconds, concurrency, results }))
} finally {
  await backend.stop()
}
