// Class rank and honour roll as a student of the demonstration school, each call timed beside a
// 1,000-row list read of the same run, and a one-row read of another caller while eight honour
// rolls are asked for at once. Not a test.
//   node bench/class-results.ts      (TALVO_BENCH_SCHOOL=regular for the small school)
import { loadDemoSchool, startLocalBackend } from '../client/data/testing/local-backend.ts'
import { median, report } from './report.ts'

const large = (process.env.TALVO_BENCH_SCHOOL ?? 'large') === 'large'
const rounds = 25

const backend = await startLocalBackend()
try {
  const demo = loadDemoSchool(backend, large)
  const studentAccount = demo.accounts.find((account) => account.role === 'student')
  if (!studentAccount) throw new Error('the demonstration school has no student login')
  const admin = await backend.signedIn(demo.adminEmail, demo.password)
  const student = await backend.signedIn(studentAccount.email, demo.password)
  const userId = (await student.auth.getUser()).data.user?.id ?? ''
  const [own] = backend.query(
    'SELECT s.id AS student, e.class_id AS klass FROM students s JOIN enrollments e ON e.student_id = s.id WHERE s.profile_id = ?',
    userId,
  )
  const [term] = backend.query('SELECT id FROM terms WHERE school_id = ? AND is_current = 1', demo.schoolId)
  const termId = String(term?.id ?? '')

  const check = ({ error }: { error: unknown }) => {
    if (error) throw new Error(JSON.stringify(error))
  }
  async function timed(call: () => PromiseLike<{ error: unknown }>): Promise<number> {
    for (let i = 0; i < 2; i += 1) check(await call())
    const times: number[] = []
    for (let i = 0; i < rounds; i += 1) {
      const start = performance.now()
      check(await call())
      times.push(performance.now() - start)
    }
    return median(times)
  }

  const pageRead = await timed(() => admin.from('attendance').select('*').limit(1000))
  const reference = { label: '1,000-row list read', value: pageRead }
  const roll = () => student.rpc('honour_roll', { _term_id: termId })
  report({ measure: 'honour roll, one call (student)', value: await timed(roll), unit: 'ms', reference })
  const rank = () =>
    student.rpc('student_class_rank', { _student_id: own?.student, _class_id: own?.klass, _term_id: termId })
  report({ measure: 'class rank, one call (student)', value: await timed(rank), unit: 'ms', reference })

  // Another caller's one-row read, alone and while eight honour rolls run side by side.
  const oneRow = () => admin.from('classes').select('id').limit(1)
  const alone = await timed(oneRow)
  let busy = true
  const load = Promise.all(
    Array.from({ length: 8 }, async () => {
      while (busy) check(await roll())
    }),
  )
  const during = await timed(oneRow)
  busy = false
  await load
  report({
    measure: 'one-row read during 8 honour-roll calls',
    value: during,
    unit: 'ms',
    reference: { label: 'the same read alone', value: alone },
  })
} finally {
  await backend.close()
}
