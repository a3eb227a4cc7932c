// The local backend under load: list reads of 1,000 rows and single-row writes at 1, 8 and 64
// concurrent clients, signed in as the demonstration school's administrator. The reads' reference
// is the same 1,000 rows selected from the backend's SQLite file and written as JSON by one Node
// thread. Not a test.
//   node bench/backend-load.ts      (TALVO_BENCH_SCHOOL=regular and TALVO_BENCH_SECONDS=1 for a quick run)
import { Agent, request } from 'node:http'
import { loadDemoSchool, startLocalBackend } from '../client/data/testing/local-backend.ts'
import { report } from './report.ts'

const large = (process.env.TALVO_BENCH_SCHOOL ?? 'large') === 'large'
const seconds = Number(process.env.TALVO_BENCH_SECONDS ?? 5)

const backend = await startLocalBackend()
try {
  const demo = loadDemoSchool(backend, large)
  const client = await backend.signedIn(demo.adminEmail, demo.password)
  const token = (await client.auth.getSession()).data.session?.access_token ?? ''
  const url = new URL(backend.url)
  const agent = new Agent({ keepAlive: true, maxSockets: 64 })
  const headers = { apikey: backend.anonKey, authorization: `Bearer ${token}`, 'content-type': 'application/json' }

  const call = (method: string, path: string, body?: string) =>
    new Promise<void>((done, fail) => {
      const sent = request({ host: url.hostname, port: url.port, method, path, agent, headers }, (response) => {
        response.resume()
        response.on('end', () =>
          response.statusCode && response.statusCode < 300
            ? done()
            : fail(new Error(`${method} ${path}: ${response.statusCode}`)),
        )
      })
      sent.on('error', fail)
      sent.end(body)
    })

  // Each client sends its next request when the last is answered, for `seconds`.
  async function rate(clients: number, next: () => Promise<void>): Promise<number> {
    let count = 0
    const end = performance.now() + seconds * 1000
    await Promise.all(
      Array.from({ length: clients }, async () => {
        while (performance.now() < end) {
          await next()
          count += 1
        }
      }),
    )
    return count / seconds
  }

  const listPath = `/rest/v1/attendance?select=*&school_id=eq.${demo.schoolId}&limit=1000`
  const [sample] = backend.query('SELECT count(*) AS n FROM attendance WHERE school_id = ?', demo.schoolId)
  const pageRows = Math.min(1000, Number(sample?.n ?? 0))

  // The reference: the same page selected and written as JSON in this process, as fast as it goes.
  let referenceCount = 0
  const referenceEnd = performance.now() + seconds * 1000
  while (performance.now() < referenceEnd) {
    JSON.stringify(backend.query('SELECT * FROM attendance WHERE school_id = ? LIMIT 1000', demo.schoolId))
    referenceCount += 1
  }
  const referenceRows = (referenceCount / seconds) * pageRows

  for (const clients of [1, 8, 64]) {
    const reads = await rate(clients, () => call('GET', listPath))
    report({
      measure: `backend list read of ${pageRows} rows, ${clients} client(s)`,
      value: reads * pageRows,
      unit: 'rows/s',
      reference: { label: 'SQLite + JSON, one thread', value: referenceRows },
      higherIsBetter: true,
    })
  }
  for (const clients of [1, 8, 64]) {
    let n = 0
    const writes = await rate(clients, () =>
      call(
        'POST',
        '/rest/v1/announcements',
        JSON.stringify({ school_id: demo.schoolId, title: `Load ${(n += 1)}`, body: 'Benchmark' }),
      ),
    )
    report({ measure: `backend single-row insert, ${clients} client(s)`, value: writes, unit: 'req/s' })
  }
  agent.destroy()
} finally {
  await backend.close()
}
