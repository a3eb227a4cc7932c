// The web deployment in Chromium: the client build's document for every client route, and the
// server operations called from the page in TanStack Start's wire form (seroval's JSON form
// for the arguments, the reply rules of the server-function client), with their effects.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { createHash, randomUUID } from 'node:crypto'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { chromium, type BrowserContext, type Page } from 'playwright-core'
import { startBackend, createSchool, createAccount, type Backend, type School } from './support/backend.ts'

let backend: Backend
let a: School
let b: School
let browser: BrowserContext
let page: Page
let profileDir: string
const repoRoot = resolve(import.meta.dirname, '../../..')
const serovalDist = join(repoRoot, 'node_modules/seroval/dist')
// The client build when it has been built (scripts/test.sh builds it first), else a stand-in
// document: either way the backend serves it for every client route.
const builtClient = join(repoRoot, 'client/dist')
const standIn = mkdtempSync(join(tmpdir(), 'talvo-web-'))
const webRoot = process.env.TALVO_WEB_ROOT ?? (existsSync(join(builtClient, 'index.html')) ? builtClient : standIn)
writeFileSync(
  join(standIn, 'index.html'),
  '<!DOCTYPE html><html><head><title>Talvo Lumenfold</title></head><body><div id="app"></div></body></html>',
)

// The client build computes each operation's id the same way.
const operationId = (name: string) => createHash('sha256').update(name, 'utf8').digest('hex')

// The calls run in a blank page of the web origin, with seroval as the client bundles it.
async function openCallingPage() {
  await page.route(`${backend.url}/test-vendor/**`, (route) => {
    const path = new URL(route.request().url()).pathname
    if (path === '/test-vendor/blank.html')
      return route.fulfill({ contentType: 'text/html', body: '<!DOCTYPE html><title>calls</title>' })
    const file = join(serovalDist, path.replace('/test-vendor/seroval/', '').replace(/[^A-Za-z0-9_.-]/g, ''))
    return route.fulfill({ contentType: 'text/javascript', body: readFileSync(file) })
  })
  await page.goto(`${backend.url}/test-vendor/blank.html`)
}

type Outcome = { ok: true; value: unknown } | { ok: false; message: string }

// Calls an operation from the page as the server-function client does.
async function call(name: string, data: Record<string, unknown>, token?: string): Promise<Outcome> {
  return page.evaluate(
    async ({ id, data, token }) => {
      const seroval = await import('/test-vendor/seroval/index.js' as string)
      const headers: Record<string, string> = {
        'x-tsr-serverFn': 'true',
        accept: 'application/x-tss-framed, application/x-ndjson, application/json',
        'content-type': 'application/json',
      }
      if (token) headers.Authorization = `Bearer ${token}`
      const body = JSON.stringify(await seroval.toJSONAsync({ data }))
      try {
        const res = await fetch(`/_serverFn/${id}`, { method: 'POST', headers, body })
        const type = res.headers.get('content-type') ?? ''
        let value: unknown
        if (res.headers.get('x-tss-raw') === 'true') value = 'raw reply'
        else if (res.headers.get('x-tss-serialized')) {
          const decoded = seroval.fromCrossJSON(await res.json(), { refs: new Map() })
          if ('error' in decoded) throw decoded.error
          value = decoded.result
        } else if (type.includes('application/json')) value = await res.json()
        else if (!res.ok) throw new Error(await res.text())
        else value = 'raw reply'
        return { ok: true as const, value: value === undefined ? null : value }
      } catch (e) {
        return { ok: false as const, message: e instanceof Error ? e.message : String(e) }
      }
    },
    { id: operationId(name), data, token },
  )
}

const tokenOf = async (who: { client: School['admin']['client'] }) =>
  (await who.client.auth.getSession()).data.session!.access_token

function expectFailure(outcome: Outcome, message: string | RegExp) {
  assert.equal(outcome.ok, false, `expected a failure, got ${JSON.stringify(outcome)}`)
  if (!outcome.ok)
    assert.match(
      outcome.message,
      typeof message === 'string' ? new RegExp(`^${message.replace(/[.?*+()]/g, '\\$&')}$`) : message,
    )
}

before(async () => {
  backend = await startBackend(['--web-root', webRoot])
  a = await createSchool(backend, 'alpha')
  b = await createSchool(backend, 'beta')
  profileDir = mkdtempSync(join(tmpdir(), 'talvo-chromium-'))
  // A fresh profile folder per run.
  browser = await chromium.launchPersistentContext(profileDir, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  })
  page = await browser.newPage()
  await openCallingPage()
})

after(async () => {
  await browser?.close()
  await backend.stop()
  rmSync(standIn, { recursive: true, force: true })
  rmSync(profileDir, { recursive: true, force: true })
})

// An invite issued by the school's administrator through the table interface.
async function issue(school: School, table: 'teacher_invites' | 'student_invites', values: Record<string, unknown>) {
  const code = randomUUID().replace(/-/g, '').slice(0, 8).toUpperCase()
  const { error } = await school.admin.client.from(table).insert({
    school_id: school.id,
    invite_code: code,
    created_by: school.admin.id,
    expires_at: new Date(Date.now() + 604_800_000).toISOString(),
    ...values,
  })
  assert.equal(error, null)
  return code
}

describe('the web deployment', () => {
  test('serves the document for every client route and keeps the backend paths apart', async () => {
    const documentText = readFileSync(join(webRoot, 'index.html'), 'utf8')
    for (const path of ['/', '/parent-signup?invite=ABCD2345', '/verify/ABCDEFGH', '/students/123/edit']) {
      const res = await fetch(`${backend.url}${path}`)
      assert.equal(res.status, 200, path)
      assert.match(res.headers.get('content-type')!, /^text\/html/)
      assert.equal(await res.text(), documentText, path)
    }
    assert.equal((await fetch(`${backend.url}/assets/missing-file.js`)).status, 404)
    // Raw request targets, so that no URL parser folds the dot segments first.
    const { get } = await import('node:http')
    for (const target of [
      '/../../../../etc/passwd',
      '/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd',
      '/assets/..%2f..%2f..%2f..%2fetc%2fpasswd',
    ]) {
      const body = await new Promise<string>((done, fail) => {
        get(`${backend.url}/`, { path: target }, (res) => {
          let text = ''
          res.on('data', (c) => (text += c)).on('end', () => done(text))
        }).on('error', fail)
      })
      assert.ok(!body.includes('root:'), target)
    }
    // A very long path is refused and the server keeps serving.
    assert.equal((await fetch(`${backend.url}/${'a'.repeat(30000)}`)).status, 414)
    assert.equal((await fetch(`${backend.url}/${'a'.repeat(1000)}`)).status, 200)
    const api = await fetch(`${backend.url}/rest/v1/no_such/thing`)
    assert.equal(api.status, 404)
    assert.match(api.headers.get('content-type')!, /json/)
  })
})

describe('invite previews and sign-ups', () => {
  test('a teacher invite previews, signs up once, and a second use is refused', async () => {
    const code = await issue(a, 'teacher_invites', { teacher_id: a.otherTeacherId })
    expectFailure(await call('previewTeacherInvite', { code: 'ZZZZ9999' }), 'This invite code is not valid.')
    assert.deepEqual(await call('previewTeacherInvite', { code }), {
      ok: true,
      value: { teacherName: 'alpha Other Teacher' },
    })

    const email = `new-teacher-${randomUUID().slice(0, 6)}@example.org`
    assert.deepEqual(await call('signupTeacher', { code, email, password: 'a long password' }), {
      ok: true,
      value: null,
    })
    const client = backend.client()
    const signIn = await client.auth.signInWithPassword({ email, password: 'a long password' })
    assert.equal(signIn.error, null)
    const { data: profile } = await client
      .from('profiles')
      .select('role, school_id')
      .eq('id', signIn.data.user!.id)
      .single()
    assert.deepEqual(profile, { role: 'teacher', school_id: a.id })
    const { data: teacher } = await client.from('teachers').select('profile_id').eq('id', a.otherTeacherId).single()
    assert.equal(teacher!.profile_id, signIn.data.user!.id)

    expectFailure(await call('previewTeacherInvite', { code }), 'This invite code has already been used.')
    expectFailure(
      await call('signupTeacher', { code, email: 'other@example.org', password: 'a long password' }),
      'This invite code has already been used.',
    )
  })

  test('the server sets the expiry and refuses expired codes', async () => {
    const code = await issue(a, 'student_invites', {
      student_id: a.otherChildId,
      kind: 'student',
      expires_at: '2099-01-01T00:00:00.000Z',
    })
    const stored = backend
      .db()
      .prepare('SELECT created_at, expires_at FROM student_invites WHERE invite_code = ?')
      .get(code) as { created_at: string; expires_at: string }
    assert.equal(Date.parse(stored.expires_at) - Date.parse(stored.created_at), 604_800_000)
    assert.equal(stored.expires_at.slice(19), stored.created_at.slice(19))
    backend
      .db()
      .prepare("UPDATE student_invites SET expires_at = '2020-01-01T00:00:00.000000+00:00' WHERE invite_code = ?")
      .run(code)
    expectFailure(await call('previewStudentInvite', { code }), /has expired/)
    expectFailure(
      await call('signupStudent', { code, email: 'late@example.org', password: 'a long password' }),
      /has expired/,
    )
  })

  test('a student signs up with a student code; a parent code is not a student code', async () => {
    const parentCode = await issue(a, 'student_invites', {
      student_id: a.otherChildId,
      kind: 'parent',
      relationship: 'Uncle',
    })
    expectFailure(await call('previewStudentInvite', { code: parentCode }), 'This invite code is not valid.')
    const code = await issue(a, 'student_invites', { student_id: a.otherChildId, kind: 'student' })
    assert.deepEqual(await call('previewStudentInvite', { code: ` ${code.toLowerCase()} ` }), {
      ok: true,
      value: { studentName: 'Ben alpha' },
    })
    expectFailure(
      await call('signupStudent', { code, email: a.admin.email, password: 'a long password' }),
      'A user with this email address has already been registered',
    )
    const email = `ben-${randomUUID().slice(0, 6)}@example.org`
    assert.equal((await call('signupStudent', { code, email, password: 'a long password' })).ok, true)
    const { data } = await a.admin.client.from('students').select('profile_id').eq('id', a.otherChildId).single()
    assert.ok(data!.profile_id)
  })

  test('a parent signs up linked to the child; a signed-in parent redeems a further code', async () => {
    const code = await issue(a, 'student_invites', { student_id: a.otherChildId, kind: 'parent', relationship: 'Aunt' })
    assert.deepEqual(await call('previewParentInvite', { code }), { ok: true, value: { studentName: 'Ben alpha' } })
    const email = `aunt-${randomUUID().slice(0, 6)}@example.org`
    assert.equal(
      (await call('signupParent', { code, email, password: 'a long password', fullName: 'Aunt Ada' })).ok,
      true,
    )
    const client = backend.client()
    const { data: session } = await client.auth.signInWithPassword({ email, password: 'a long password' })
    const { data: links } = await client.from('guardian_links').select('student_id, relationship')
    assert.deepEqual(links, [{ student_id: a.otherChildId, relationship: 'Aunt' }])
    const { data: me } = await client.from('profiles').select('full_name, role').eq('id', session.user!.id).single()
    assert.deepEqual(me, { full_name: 'Aunt Ada', role: 'parent' })

    const further = await issue(a, 'student_invites', { student_id: a.childId, kind: 'parent', relationship: 'Mother' })
    expectFailure(await call('redeemParentInvite', { code: further }), 'You need to be signed in to do this.')
    expectFailure(
      await call('redeemParentInvite', { code: further }, await tokenOf(a.teacher)),
      "Only a parent account of the child's school can use this code.",
    )
    expectFailure(
      await call('redeemParentInvite', { code: further }, await tokenOf(b.parent)),
      "Only a parent account of the child's school can use this code.",
    )
    assert.equal((await call('redeemParentInvite', { code: further }, session.session!.access_token)).ok, true)
    assert.equal((await client.from('guardian_links').select('student_id')).data!.length, 2)
    expectFailure(
      await call('redeemParentInvite', { code: further }, session.session!.access_token),
      'This invite code has already been used.',
    )
  })

  test('only administrators issue invites', async () => {
    for (const member of [a.teacher, a.parent, a.student]) {
      const { error } = await member.client.from('student_invites').insert({
        school_id: a.id,
        student_id: a.childId,
        invite_code: 'TEACHER2',
        kind: 'parent',
        created_by: member.id,
        expires_at: new Date(Date.now() + 1e9).toISOString(),
      })
      assert.ok(error)
    }
  })
})

describe('school registration', () => {
  test("creates the school and the caller's administrator profile, whatever role it is sent", async () => {
    const owner = await createAccount(backend, 'founder')
    expectFailure(
      await call('registerSchool', { schoolName: 'Lycée Ndjo', fullName: 'Awa Diop', role: 'admin' }),
      'You need to be signed in to do this.',
    )
    const token = await tokenOf(owner)
    assert.deepEqual(
      await call('registerSchool', { schoolName: 'Lycée Ndjo', fullName: 'Awa Diop', role: 'teacher' }, token),
      { ok: true, value: null },
    )
    const { data: profile } = await owner.client
      .from('profiles')
      .select('role, full_name, schools(name)')
      .eq('id', owner.id)
      .single()
    assert.deepEqual(profile, { role: 'admin', full_name: 'Awa Diop', schools: { name: 'Lycée Ndjo' } })
    const { data: school } = await owner.client.from('schools').select('onboarding_completed_at').single()
    assert.equal(school!.onboarding_completed_at, null)
    // Asking again for the same school is harmless (the sign-up may have made it already); another is refused.
    assert.deepEqual(
      await call('registerSchool', { schoolName: ' Lycée Ndjo ', fullName: 'Awa Diop', role: 'admin' }, token),
      { ok: true, value: null },
    )
    expectFailure(
      await call('registerSchool', { schoolName: 'Second', fullName: 'Awa Diop', role: 'admin' }, token),
      'This account already belongs to a school.',
    )
    expectFailure(
      await call('registerSchool', { schoolName: ' ', fullName: 'Awa Diop', role: 'admin' }, token),
      "Enter your school's name.",
    )
    expectFailure(
      await call('registerSchool', { schoolName: 'Forged', fullName: '', role: 'admin' }, `${token.slice(0, -3)}abc`),
      /session has expired/,
    )
  })
})

describe('leads and page views', () => {
  test('submitLead stores a lead; a filled trap field stores nothing; bad input answers ok false', async () => {
    const lead = {
      kind: 'demo',
      email: 'head@school.example',
      fullName: 'Head Teacher',
      schoolName: null,
      phone: '+237 600',
      sourcePath: '/',
      locale: 'fr',
      company: '',
    }
    assert.deepEqual(await call('submitLead', lead), { ok: true, value: { ok: true } })
    assert.deepEqual(
      await call('submitLead', {
        kind: 'newsletter',
        email: 'news@school.example',
        sourcePath: '/about',
        locale: 'en',
        company: '',
      }),
      { ok: true, value: { ok: true } },
    )
    assert.deepEqual(await call('submitLead', { ...lead, email: 'robot@spam.example', company: 'Acme' }), {
      ok: true,
      value: { ok: true },
    })
    assert.deepEqual(await call('submitLead', { ...lead, email: 'no-dot@invalid' }), { ok: true, value: { ok: false } })
    const rows = backend
      .db()
      .prepare(
        'SELECT kind, email, full_name, school_name, phone, source_path, locale FROM marketing_leads ORDER BY created_at',
      )
      .all()
    assert.deepEqual(
      rows.map((r) => ({ ...r })),
      [
        {
          kind: 'demo',
          email: 'head@school.example',
          full_name: 'Head Teacher',
          school_name: null,
          phone: '+237 600',
          source_path: '/',
          locale: 'fr',
        },
        {
          kind: 'newsletter',
          email: 'news@school.example',
          full_name: null,
          school_name: null,
          phone: null,
          source_path: '/about',
          locale: 'en',
        },
      ],
    )
  })

  test('sendContactMessage keeps the message as a contact lead; a missing field or a bad address is refused', async () => {
    const message = {
      name: ' Jane Mbeki ',
      school: '',
      email: ' jane@school.example ',
      phone: null,
      message: ' Can we see a demo? ',
      sourcePath: '/contact',
      locale: 'fr',
    }
    assert.deepEqual(await call('sendContactMessage', message), { ok: true, value: { ok: true } })
    expectFailure(await call('sendContactMessage', { ...message, message: '   ' }), 'Enter your name and your message.')
    expectFailure(
      await call('sendContactMessage', { ...message, name: undefined }),
      'Enter your name and your message.',
    )
    expectFailure(await call('sendContactMessage', { ...message, email: 'jane@school' }), /valid email address/)
    const rows = backend
      .db()
      .prepare(
        "SELECT kind, email, full_name, school_name, phone, source_path, locale, message FROM marketing_leads WHERE kind = 'contact'",
      )
      .all()
    assert.deepEqual(
      rows.map((r) => ({ ...r })),
      [
        {
          kind: 'contact',
          email: 'jane@school.example',
          full_name: 'Jane Mbeki',
          school_name: null,
          phone: null,
          source_path: '/contact',
          locale: 'fr',
          message: 'Can we see a demo?',
        },
      ],
    )
  })

  test('recordPageView stores the view, with the signed-in user when there is one', async () => {
    assert.equal((await call('recordPageView', { path: '/features', referrer: null, locale: 'en' })).ok, true)
    assert.equal(
      (
        await call(
          'recordPageView',
          { path: '/about', referrer: 'https://search.example/', locale: 'fr' },
          await tokenOf(a.parent),
        )
      ).ok,
      true,
    )
    const views = backend
      .db()
      .prepare('SELECT path, referrer, locale, user_id FROM page_views ORDER BY created_at')
      .all()
    assert.deepEqual(
      views.map((v) => ({ ...v })),
      [
        { path: '/features', referrer: null, locale: 'en', user_id: null },
        { path: '/about', referrer: 'https://search.example/', locale: 'fr', user_id: a.parent.id },
      ],
    )
  })

  test('an unknown operation and a malformed body fail with a message', async () => {
    const res = await fetch(`${backend.url}/_serverFn/${'0'.repeat(64)}`, {
      method: 'POST',
      body: '{}',
      headers: { 'content-type': 'application/json' },
    })
    assert.equal(res.status, 404)
    assert.equal(res.headers.get('x-tss-serialized'), 'true')
    const bad = await fetch(`${backend.url}/_serverFn/${operationId('submitLead')}`, {
      method: 'POST',
      body: 'nonsense',
      headers: { 'content-type': 'application/json' },
    })
    assert.equal(bad.status, 400)
  })
})
