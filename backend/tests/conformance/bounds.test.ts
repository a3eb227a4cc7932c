// What one request may cost the backend: a reply stays within its byte and embedded-row bounds, a
// write carries or touches a bounded number of records, and every request leaves one log line
// that names no query value, token or password. The backend runs with small bounds so a few
// rows show each one.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { readFileSync, statSync } from 'node:fs'
import { join } from 'node:path'
import { randomUUID } from 'node:crypto'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

const MAX_BYTES = 20000
const MAX_EMBEDDED = 40
const MAX_RECORDS = 5
const LONG = 2000 // characters of each extra student's last name

describe('resource bounds', () => {
  let backend: Backend
  let s: School
  let token: string

  before(async () => {
    backend = await startBackend([
      '--max-reply-bytes',
      String(MAX_BYTES),
      '--max-embedded-rows',
      String(MAX_EMBEDDED),
      '--max-write-records',
      String(MAX_RECORDS),
      '--request-log',
      'requests.log',
    ])
    s = await createSchool(backend, 'bounds')
    token = (await s.admin.client.auth.getSession()).data.session!.access_token
    // Twelve students in the class: 12 × LONG characters of names is over the byte bound, and a
    // class → enrollments → class → enrollments tree builds 12 + 12 + 144 rows.
    for (let i = 0; i < 10; i++) {
      const student = insertRow(backend, 'students', {
        school_id: s.id,
        first_name: `Extra ${i}`,
        last_name: 'x'.repeat(LONG),
        status: 'active',
        verification_code: randomUUID(),
      })
      insertRow(backend, 'enrollments', { school_id: s.id, student_id: student, class_id: s.classId })
    }
  })
  after(async () => {
    await backend?.stop()
  })

  const call = (method: string, path: string, body?: unknown, prefer?: string) =>
    fetch(`${backend.url}/rest/v1/${path}`, {
      method,
      headers: {
        apikey: backend.anonKey,
        authorization: `Bearer ${token}`,
        'content-type': 'application/json',
        ...(prefer ? { prefer } : {}),
      },
      body: body === undefined ? undefined : JSON.stringify(body),
    })

  const count = (table: string, column: string, value: string) =>
    (backend.db().prepare(`SELECT count(*) AS n FROM "${table}" WHERE "${column}" = ?`).get(value) as { n: number }).n

  test('reads past a bound are refused with 400 54000; reads within them answer in full', async () => {
    const tree = 'id,enrollments(id,classes(id,enrollments(id)))'
    const cases: Array<[string, string, RegExp | null]> = [
      ['embeds within both bounds', 'classes?select=id,enrollments(id)', null],
      ['an embed tree past the row bound', `classes?select=${tree}`, /embed more than 40 rows/],
      ['four aliased copies of it', `classes?select=${[1, 2, 3, 4].map((i) => `a${i}:${tree}`).join(',')}`, /40 rows/],
      ['embedded rows past the byte bound', 'classes?select=id,enrollments(students(last_name))', /20000 bytes/],
      ['plain rows past the byte bound', `students?select=last_name&school_id=eq.${s.id}`, /20000 bytes/],
      ['plain rows within it', 'students?select=last_name&limit=5&order=last_name.desc', null],
    ]
    for (const [name, path, refusal] of cases) {
      const res = await call('GET', path)
      const body = await res.json()
      if (!refusal) {
        assert.equal(res.status, 200, name)
        assert.ok(Array.isArray(body) && body.length > 0, name)
        continue
      }
      assert.equal(res.status, 400, `${name}: ${JSON.stringify(body)}`)
      assert.equal(body.code, '54000', name)
      assert.match(body.message, refusal, name)
      assert.ok(body.hint, name)
    }
  })

  test('the backend keeps answering while oversized reads are refused', async () => {
    const oversized = () =>
      call('GET', 'classes?select=id,enrollments(id,classes(id,enrollments(id,classes(id,enrollments(id)))))')
    const replies = await Promise.all([
      ...Array.from({ length: 8 }, oversized),
      call('GET', `classes?select=id,name&school_id=eq.${s.id}`),
    ])
    assert.deepEqual(
      replies.map((r) => r.status),
      [...Array(8).fill(400), 200],
    )
    const { data, error } = await s.student.client.from('students').select('id').eq('id', s.childId)
    assert.equal(error, null)
    assert.deepEqual(data, [{ id: s.childId }])
    assert.equal(backend.process.exitCode, null)
  })

  test('a write whose reply would pass the byte bound is refused whole and keeps nothing', async () => {
    const marker = `reply-${randomUUID()}`
    const rows = Array.from({ length: MAX_RECORDS }, () => ({
      school_id: s.id,
      first_name: marker,
      last_name: 'y'.repeat(5000),
    }))
    const res = await call('POST', 'students?select=*', rows, 'return=representation')
    assert.equal(res.status, 400)
    assert.equal((await res.json()).code, '54000')
    assert.equal(count('students', 'first_name', marker), 0)
  })

  test('writes past the record bound are refused with 413 before anything changes', async () => {
    const marker = `bulk-${randomUUID()}`
    const guardians = (n: number) =>
      Array.from({ length: n }, (_, i) => ({ school_id: s.id, full_name: `${marker} ${i}` }))
    // Six stored rows for the updates and deletes to find.
    for (const row of guardians(MAX_RECORDS + 1)) insertRow(backend, 'guardians', { ...row, email: marker })
    const cases: Array<[string, () => Promise<Response>, number]> = [
      ['insert of one record too many', () => call('POST', 'guardians', guardians(MAX_RECORDS + 1)), 413],
      [
        'upsert of one record too many',
        () =>
          call(
            'POST',
            'guardians',
            guardians(MAX_RECORDS + 1).map((g) => ({ ...g, id: randomUUID() })),
            'resolution=merge-duplicates',
          ),
        413,
      ],
      ['update touching one row too many', () => call('PATCH', `guardians?email=eq.${marker}`, { phone: '1' }), 413],
      ['delete touching one row too many', () => call('DELETE', `guardians?email=eq.${marker}`), 413],
      ['insert at the bound', () => call('POST', 'guardians', guardians(MAX_RECORDS)), 201],
    ]
    for (const [name, send, status] of cases) {
      const res = await send()
      const text = await res.text()
      assert.equal(res.status, status, `${name}: ${text}`)
      if (status === 413) {
        const body = JSON.parse(text)
        assert.equal(body.code, '54000', name)
        assert.match(body.message, /at most 5/, name)
      }
    }
    // Only the insert at the bound wrote: the six stored rows are untouched.
    assert.equal(count('guardians', 'email', marker), MAX_RECORDS + 1)
    assert.equal(count('guardians', 'phone', '1'), 0)
    const updated = await call('PATCH', `guardians?email=eq.${marker}&full_name=neq.${marker} 0`, { phone: '2' })
    assert.equal(updated.status, 204, 'an update of five rows is within the bound')
  })

  test('rows are checked against the policy together after the write: one foreign row keeps nothing', async () => {
    const elsewhere = insertRow(backend, 'schools', { name: 'Elsewhere' })
    const marker = `policy-${randomUUID()}`
    const own = () => ({ school_id: s.id, full_name: marker, email: marker })
    const stored = insertRow(backend, 'guardians', own())
    const cases: Array<[string, () => Promise<Response>]> = [
      [
        'an insert whose last record names another school',
        () => call('POST', 'guardians', [own(), own(), { ...own(), school_id: elsewhere }]),
      ],
      [
        'an update moving rows to another school',
        () => call('PATCH', `guardians?email=eq.${marker}`, { school_id: elsewhere }),
      ],
    ]
    for (const [name, send] of cases) {
      const res = await send()
      assert.equal(res.status, 403, name)
      assert.equal((await res.json()).code, '42501', name)
      assert.equal(count('guardians', 'email', marker), 1, name)
      assert.equal(count('guardians', 'school_id', elsewhere), 0, name)
    }
    assert.equal(count('guardians', 'id', stored), 1)
  })

  test('one log line per request, naming parameters without their values, tokens or passwords', async () => {
    const secret = `Secret${randomUUID()}`
    const res = await call('GET', `guardians?select=id&full_name=eq.${secret}&order=full_name`)
    assert.equal(res.status, 200)
    const path = join(backend.dataDir, 'requests.log')
    // The line is written once the reply has been sent: wait for it.
    let log = readFileSync(path, 'utf8')
    for (let i = 0; i < 100 && !log.includes('full_name&order'); i++) {
      await new Promise((r) => setTimeout(r, 20))
      log = readFileSync(path, 'utf8')
    }
    const lines = log.trimEnd().split('\n')
    const shape =
      /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (GET|HEAD|POST|PATCH|DELETE|PUT|OPTIONS) \S+ \d{3} \d+ms \d+B( slow)?$/
    for (const line of lines) assert.match(line, shape)
    assert.ok(
      lines.some((l) => / POST \/auth\/v1\/token\?grant_type 200 /.test(l)),
      'sign-ins are logged',
    )
    assert.ok(lines.some((l) => /^\S+ GET \/rest\/v1\/guardians\?select&full_name&order 200 \d+ms \d+B/.test(l)))
    for (const hidden of [secret, token, s.admin.password, s.admin.email, backend.anonKey, 'eq.', s.id])
      assert.ok(!log.includes(hidden), `the log holds ${hidden.slice(0, 20)}`)
    assert.equal(statSync(path).mode & 0o777, 0o600)
  })
})
