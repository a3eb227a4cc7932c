// Requests an attacker can send without an account: bodies and values built to crash or
// exhaust the backend, connections that hold it open, and guesses at a high rate. Each once
// ended the process, locked everyone out or leaked something; now each gets a clear refusal
// and the backend keeps serving.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { connect, type Socket } from 'node:net'
import { createHash, randomUUID } from 'node:crypto'
import { startBackend, createSchool, createAccount, type Backend, type School } from './support/backend.ts'

const operationId = (name: string) => createHash('sha256').update(name, 'utf8').digest('hex')
const nested = (depth: number) => '['.repeat(depth) + ']'.repeat(depth)

// seroval's JSON form of {data: {<key>: <text>}}, as the server-function client sends it.
const operationBody = (data: Record<string, string>) =>
  JSON.stringify({
    t: {
      t: 10,
      i: 0,
      o: 0,
      p: {
        k: ['data'],
        v: [{ t: 10, i: 1, o: 0, p: { k: Object.keys(data), v: Object.values(data).map((s) => ({ t: 1, s })) } }],
      },
    },
    f: 63,
    m: [],
  })

// One raw exchange on a fresh connection: what the server answered (empty when it only closed).
function rawExchange(backend: Backend, request: string | Buffer): Promise<string> {
  const { hostname, port } = new URL(backend.url)
  return new Promise((resolve) => {
    const socket = connect(Number(port), hostname)
    let reply = ''
    socket.on('data', (d) => (reply += d.toString('latin1')))
    socket.on('error', () => resolve(reply))
    socket.on('close', () => resolve(reply))
    socket.write(request)
  })
}

const statusOf = (reply: string) => Number(reply.slice(9, 12))
// Raw requests carry no key: the table interface answers 401, which shows the server served them.
const served = (reply: string) => statusOf(reply) === 401

async function alive(backend: Backend) {
  const res = await fetch(`${backend.url}/rest/v1/schools`, { headers: { apikey: backend.anonKey } })
  assert.equal(res.status, 401) // anonymous callers see no schools: refused, but answered
  assert.equal(backend.process.exitCode, null, 'the backend is still running')
}

describe('hostile bodies and values', () => {
  let backend: Backend
  let school: School
  before(async () => {
    backend = await startBackend()
    school = await createSchool(backend, 'hostile')
  })
  after(async () => {
    await backend?.stop()
  })

  test('deeply nested JSON is refused with 400 wherever a body is read', async () => {
    const deep = nested(100_000)
    const json = { apikey: backend.anonKey, 'content-type': 'application/json' }
    const session = (await school.admin.client.auth.getSession()).data.session!
    const asAdmin = { ...json, Authorization: `Bearer ${session.access_token}` }
    const attempts: Array<[string, string, Record<string, string>, string]> = [
      ['POST', '/auth/v1/signup', json, `{"email":"deep@example.org","password":"long enough","data":${deep}}`],
      ['PUT', '/auth/v1/user', asAdmin, `{"data":${deep}}`],
      ['POST', '/rest/v1/guardians', asAdmin, `{"full_name":${deep}}`],
      ['POST', '/rest/v1/rpc/verify_student_code', json, `{"_code":${deep}}`],
      ['POST', `/_serverFn/${operationId('submitLead')}`, json, `{"t":${deep}}`],
    ]
    for (const [method, path, headers, body] of attempts) {
      const res = await fetch(`${backend.url}${path}`, { method, headers, body })
      assert.equal(res.status, 400, `${method} ${path}`)
      await res.arrayBuffer()
    }
    await alive(backend)
  })

  test('long date and time values are refused, not parsed character by character', async () => {
    const db = school.admin.client
    const padded = '2020-01-01' + ' '.repeat(30_000) + 'x'
    const date = await db.from('terms').insert({ school_id: school.id, name: 'T', start_date: padded })
    assert.equal(date.error?.code, '22P02')
    const stamp = await db
      .from('messages')
      .insert({ school_id: school.id, sender_id: school.admin.id, body: 'b', read_at: padded })
    assert.equal(stamp.error?.code, '22P02')
    const time = await db.from('timetable_slots').insert({
      school_id: school.id,
      class_id: school.classId,
      day_of_week: 1,
      start_time: '12:00:00.' + '1'.repeat(100_000),
      end_time: '13:00',
    })
    assert.equal(time.error?.code, '22P02')
    const huge = await fetch(`${backend.url}/rest/v1/timetable_slots`, {
      method: 'POST',
      headers: {
        apikey: backend.anonKey,
        Authorization: `Bearer ${(await db.auth.getSession()).data.session!.access_token}`,
        'content-type': 'application/json',
      },
      body: `{"school_id":"${school.id}","class_id":"${school.classId}","day_of_week":18446744073709551615,"start_time":"08:00","end_time":"09:00"}`,
    })
    assert.equal(huge.status, 400)
    await alive(backend)
  })

  test('a server-operation body with missing members is refused', async () => {
    for (const body of [
      '{"t":{"t":10,"i":0}}',
      '{"t":{"t":10,"p":{"k":["data"]}}}',
      '{"t":{"t":10,"p":{"v":[]}}}',
      '{"t":{"t":2,"s":"x"}}',
      '{}',
    ]) {
      const res = await fetch(`${backend.url}/_serverFn/${operationId('previewTeacherInvite')}`, {
        method: 'POST',
        body,
        headers: { 'content-type': 'application/json' },
      })
      assert.equal(res.status, 400, body)
      await res.arrayBuffer()
    }
    await alive(backend)
  })

  test('query parameters and storage names that are not UTF-8 get a clear 400', async () => {
    const session = (await school.admin.client.auth.getSession()).data.session!
    const headers = { apikey: backend.anonKey, Authorization: `Bearer ${session.access_token}` }
    const param = await fetch(`${backend.url}/rest/v1/students?first_name=eq.%FF%FE`, { headers })
    assert.equal(param.status, 400)
    assert.match((await param.json()).message, /UTF-8/)
    const upload = await fetch(`${backend.url}/storage/v1/object/school-logos/${school.id}/%FF.png`, {
      method: 'POST',
      headers: { ...headers, 'content-type': 'image/png' },
      body: 'png',
    })
    assert.equal(upload.status, 400)
  })

  test('a signed link asked to live for ever lives at most a year', async () => {
    const db = school.admin.client
    const name = `${school.id}/logo.png`
    assert.equal(
      (await db.storage.from('school-logos').upload(name, new Blob(['png'], { type: 'image/png' }))).error,
      null,
    )
    const signed = await fetch(`${backend.url}/storage/v1/object/sign/school-logos/${name}`, {
      method: 'POST',
      headers: {
        apikey: backend.anonKey,
        Authorization: `Bearer ${(await db.auth.getSession()).data.session!.access_token}`,
        'content-type': 'application/json',
      },
      body: '{"expiresIn":9e18}',
    })
    const { signedURL } = await signed.json()
    const claims = JSON.parse(
      Buffer.from(new URL(signedURL, backend.url).searchParams.get('token')!.split('.')[1], 'base64url').toString(),
    )
    assert.ok(claims.exp - claims.iat <= 366 * 24 * 3600, `lifetime ${claims.exp - claims.iat}`)
  })

  test('redirect targets with line breaks never split the Location header', async () => {
    const account = await createAccount(backend, 'redirect')
    await backend.client().auth.resetPasswordForEmail(account.email)
    const link = new URL(
      backend
        .mail()
        .filter((m) => m.to === account.email)
        .at(-1)!.link,
    )
    link.searchParams.set('redirect_to', 'http://localhost:3000/\r\nSet-Cookie: owned=1\r\n\r\n<script>x</script>')
    const reply = await rawExchange(
      backend,
      `GET ${link.pathname}${link.search} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`,
    )
    assert.equal(statusOf(reply), 303)
    assert.doesNotMatch(reply, /Set-Cookie: owned/i)
    assert.match(reply, /\r\nLocation: http:\/\/127\.0\.0\.1:\d+#/)
  })
})

describe('passwords', () => {
  let backend: Backend
  before(async () => {
    backend = await startBackend()
  })
  after(async () => {
    await backend?.stop()
  })

  test('short or blank passwords are refused at sign-up and on change', async () => {
    for (const password of ['short12', '          ', ' \t \t \t ']) {
      const { error } = await backend.client().auth.signUp({ email: `p-${randomUUID()}@example.org`, password })
      assert.equal(error?.code, 'weak_password', JSON.stringify(password))
    }
    const account = await createAccount(backend, 'blank')
    const { error } = await account.client.auth.updateUser({ password: '         ' })
    assert.equal(error?.code, 'weak_password')
  })

  test("a password change ends the account's other sessions and keeps the current one", async () => {
    const account = await createAccount(backend, 'change')
    const other = backend.client()
    assert.equal(
      (await other.auth.signInWithPassword({ email: account.email, password: account.password })).error,
      null,
    )
    const otherSession = (await other.auth.getSession()).data.session!

    assert.equal((await account.client.auth.updateUser({ password: 'a new long password' })).error, null)
    assert.equal((await account.client.auth.getUser()).error, null, 'the current session stays')
    const user = await fetch(`${backend.url}/auth/v1/user`, {
      headers: { apikey: backend.anonKey, Authorization: `Bearer ${otherSession.access_token}` },
    })
    assert.equal((await user.json()).code, 'session_not_found', 'the other session has ended')
    const refreshed = await backend.client().auth.refreshSession({ refresh_token: otherSession.refresh_token })
    assert.ok(refreshed.error, 'its refresh token no longer works')
  })
})

describe('connections that hold the server', () => {
  let backend: Backend
  before(async () => {
    backend = await startBackend(['--request-timeout', '2', '--max-connections', '700'])
  })
  after(async () => {
    await backend?.stop()
  })

  test('a request that trickles in is dropped after the request time', async () => {
    const { hostname, port } = new URL(backend.url)
    const socket = connect(Number(port), hostname)
    const closed = new Promise<number>((resolve) => socket.on('close', () => resolve(Date.now())))
    const started = Date.now()
    socket.write('GET /rest/v1/schools HTTP/1.1\r\n')
    const timer = setInterval(() => socket.write('X-Slow: 1\r\n'), 500)
    const end = await closed
    clearInterval(timer)
    assert.ok(end - started < 10_000, `closed after ${end - started} ms`) // it would trickle for ever
  })

  test('600 slow senders and 2,000 simultaneous requests lock nobody out', async () => {
    const { hostname, port } = new URL(backend.url)
    const slow: Socket[] = []
    for (let i = 0; i < 600; i++) {
      const s = connect(Number(port), hostname)
      s.on('error', () => {})
      s.write('GET / HTTP/1.1\r\n')
      slow.push(s)
    }
    const trickle = setInterval(() => slow.forEach((s) => s.writable && s.write('X-A: b\r\n')), 1000)
    try {
      const request = 'GET /rest/v1/none HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n'
      const replies = await Promise.all(Array.from({ length: 2000 }, () => rawExchange(backend, request)))
      const unanswered = replies.filter((r) => !served(r)).length
      assert.equal(unanswered, 0, `${unanswered} of 2000 requests got no reply`)
    } finally {
      clearInterval(trickle)
      slow.forEach((s) => s.destroy())
    }
  })

  test('a negative chunk size is refused and the body limit holds', async () => {
    const reply = await rawExchange(
      backend,
      'POST /rest/v1/guardians HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n-100\r\n' + 'a'.repeat(1000),
    )
    assert.equal(statusOf(reply), 400)
    await alive(backend)
  })
})

describe('idle connections when the server is full', () => {
  let backend: Backend
  before(async () => {
    backend = await startBackend(['--max-connections', '20'])
  })
  after(async () => {
    await backend?.stop()
  })

  test('the longest-idle connections make room for new requests', async () => {
    const { hostname, port } = new URL(backend.url)
    const idle = await Promise.all(
      Array.from(
        { length: 40 },
        () =>
          new Promise<Socket>((resolve) => {
            const s = connect(Number(port), hostname, () => resolve(s))
            s.on('error', () => {})
          }),
      ),
    )
    try {
      const reply = await rawExchange(backend, 'GET /rest/v1/none HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n')
      assert.ok(served(reply), reply)
    } finally {
      idle.forEach((s) => s.destroy())
    }
  })
})

describe('per-client limits', () => {
  let backend: Backend
  let school: School
  before(async () => {
    backend = await startBackend([
      '--rate-limit',
      'invite_preview=3',
      '--rate-limit',
      'verification=3',
      '--rate-limit',
      'anonymous_write=3',
      '--rate-limit',
      'recovery=2',
    ])
    school = await createSchool(backend, 'limits')
  })
  after(async () => {
    await backend?.stop()
  })

  async function operation(name: string, data: Record<string, string>) {
    const res = await fetch(`${backend.url}/_serverFn/${operationId(name)}`, {
      method: 'POST',
      body: operationBody(data),
      headers: { 'content-type': 'application/json' },
    })
    return { status: res.status, retryAfter: res.headers.get('retry-after'), text: await res.text() }
  }

  test('invite-code guesses, record checks, anonymous writes and recovery get 429 after the limit', async () => {
    const previews = []
    for (let i = 0; i < 4; i++) previews.push(await operation('previewTeacherInvite', { code: `GUESS${i}XX` }))
    assert.deepEqual(
      previews.map((p) => p.status),
      [400, 400, 400, 429],
    )
    assert.match(previews[3].text, /Too many attempts, try again in a minute/)
    assert.ok(Number(previews[3].retryAfter) >= 1)

    const views = []
    for (let i = 0; i < 4; i++) views.push((await operation('recordPageView', { path: '/' })).status)
    assert.deepEqual(views, [200, 200, 200, 429])

    const anon = backend.client()
    const checks = []
    for (let i = 0; i < 4; i++) checks.push(await anon.rpc('verify_student_code', { _code: `nope-${i}` }))
    assert.equal(checks[3].error?.message, 'Too many attempts, try again in a minute')
    assert.ok(
      checks.slice(0, 3).every((c) => !c.error || c.error.message !== 'Too many attempts, try again in a minute'),
    )

    const recover = []
    for (let i = 0; i < 3; i++) recover.push(await anon.auth.resetPasswordForEmail('someone@example.org'))
    assert.equal(recover[2].error?.status, 429)
    assert.equal(recover[2].error?.message, 'Too many attempts, try again in a minute')
  })

  test('signed-in work and session refreshes are not limited', async () => {
    for (let i = 0; i < 10; i++) assert.equal((await school.admin.client.from('students').select('id')).error, null)
    assert.equal((await school.admin.client.auth.refreshSession()).error, null)
  })
})

describe('sign-in limit', () => {
  let backend: Backend
  before(async () => {
    backend = await startBackend(['--rate-limit', 'sign_in=3'])
  })
  after(async () => {
    await backend?.stop()
  })

  test('wrong passwords beyond the limit get 429 with a clear message', async () => {
    const account = await createAccount(backend, 'guessed')
    const outcomes = []
    for (let i = 0; i < 5; i++)
      outcomes.push(
        (await backend.client().auth.signInWithPassword({ email: account.email, password: `guess ${i}` })).error,
      )
    assert.deepEqual(
      outcomes.map((e) => e?.status),
      [400, 400, 400, 429, 429],
    )
    assert.equal(outcomes[4]?.message, 'Too many attempts, try again in a minute')
    // The right password is refused too until the minute passes: the limit is per client.
    const right = await backend.client().auth.signInWithPassword({ email: account.email, password: account.password })
    assert.equal(right.error?.status, 429)
  })
})
