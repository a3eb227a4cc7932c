// What one request may cost the local backend, in the demonstration school: the embed probe that
// once built a quarter-gigabyte reply (class → enrollments → class → … five levels) as a student,
// the backend's peak memory while eight run at once, and a 1,000-record insert with another
// school's sign-in waiting on the writer it holds. The reference is a 1,000-row list read of the
// same run (and, for memory, the peak after those reads). Not a test.
//   node bench/backend-bounds.ts      (TALVO_BENCH_SCHOOL=regular for a quick run)
import { readFileSync } from 'node:fs'
import { createSchoolAdmin, loadDemoSchool, startLocalBackend } from '../client/data/testing/local-backend.ts'
import { median, report } from './report.ts'

const large = (process.env.TALVO_BENCH_SCHOOL ?? 'large') === 'large'
const runs = large ? 5 : 2

const backend = await startLocalBackend()
try {
  const demo = loadDemoSchool(backend, large)
  const peakMegabytes = () => {
    const status = readFileSync(`/proc/${backend.pid()}/status`, 'utf8')
    return Number(/VmHWM:\s+(\d+)/.exec(status)?.[1] ?? 0) / 1024
  }
  const tokenOf = async (email: string) => {
    const client = await backend.signedIn(email, demo.password)
    return (await client.auth.getSession()).data.session?.access_token ?? ''
  }
  const adminToken = await tokenOf(demo.adminEmail)
  const studentToken = await tokenOf(demo.adminEmail.replace(/^admin@/, 'student1@'))
  const other = await createSchoolAdmin(backend, 'Other School')

  // One timed request; the body is read to its end.
  const timed = async (token: string, path: string, init: RequestInit = {}) => {
    const start = performance.now()
    const res = await fetch(`${backend.url}${path}`, {
      ...init,
      headers: { apikey: backend.anonKey, authorization: `Bearer ${token}`, 'content-type': 'application/json' },
    })
    await res.arrayBuffer()
    return { status: res.status, ms: performance.now() - start }
  }
  const signIn = async () => {
    const start = performance.now()
    const res = await fetch(`${backend.url}/auth/v1/token?grant_type=password`, {
      method: 'POST',
      headers: { apikey: backend.anonKey, 'content-type': 'application/json' },
      body: JSON.stringify({ email: other.email, password: other.password }),
    })
    await res.arrayBuffer()
    if (res.status !== 200) throw new Error(`sign-in: ${res.status}`)
    return performance.now() - start
  }

  const readPath = `/rest/v1/attendance?select=*&school_id=eq.${demo.schoolId}&limit=1000`
  const reads: number[] = []
  for (let i = 0; i < runs * 4; i++) reads.push((await timed(adminToken, readPath)).ms)
  const read = { label: '1,000-row list read', value: median(reads) }
  const peakAfterReads = peakMegabytes()

  const probe = '/rest/v1/classes?select=id,enrollments(id,classes(id,enrollments(id,classes(id,enrollments(id)))))'
  const probes: number[] = []
  let probeStatus = 0
  for (let i = 0; i < runs; i++) {
    const { status, ms } = await timed(studentToken, probe)
    probes.push(ms)
    probeStatus = status
  }
  report({
    measure: `embed probe as a student (answered ${probeStatus})`,
    value: median(probes),
    unit: 'ms',
    reference: read,
  })
  await Promise.all(Array.from({ length: 8 }, () => timed(studentToken, probe)))
  report({
    measure: 'backend peak memory, 8 embed probes at once',
    value: peakMegabytes(),
    unit: 'MB',
    reference: { label: 'peak after the list reads', value: peakAfterReads },
  })

  const alone: number[] = []
  for (let i = 0; i < runs; i++) alone.push(await signIn())
  const writes: number[] = []
  const waits: number[] = []
  for (let i = 0; i < runs; i++) {
    const records = Array.from({ length: 1000 }, (_, n) => ({
      school_id: demo.schoolId,
      first_name: 'Bench',
      last_name: `Bulk ${i}-${n}`,
    }))
    const write = timed(adminToken, '/rest/v1/students', { method: 'POST', body: JSON.stringify(records) })
    // The sign-in starts once the write has reached the writer.
    await new Promise((resolve) => setTimeout(resolve, 20))
    waits.push(await signIn())
    const { status, ms } = await write
    if (status !== 201) throw new Error(`1,000-record insert: ${status}`)
    writes.push(ms)
  }
  report({ measure: '1,000-record insert', value: median(writes), unit: 'ms', reference: read })
  report({ measure: "another school's sign-in during it", value: median(waits), unit: 'ms', reference: read })
  report({ measure: "another school's sign-in alone", value: median(alone), unit: 'ms', reference: read })
} finally {
  await backend.close()
}
