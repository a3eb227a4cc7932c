// What an account may cost the backend: a password change proves its caller before any hashing
// and is rate-limited like a sign-in; user metadata stays small enough for the access token that
// carries it; and no API reply may be cached or sniffed into another type.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { mkdtempSync, writeFileSync, mkdirSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { startBackend, createAccount, createSchool, type Backend } from './support/backend.ts'

const json = (backend: Backend, token?: string) => ({
  apikey: backend.anonKey,
  'content-type': 'application/json',
  ...(token ? { Authorization: `Bearer ${token}` } : {}),
})

async function accessToken(client: Awaited<ReturnType<typeof createAccount>>['client']) {
  return (await client.auth.getSession()).data.session!.access_token
}

describe('password changes and metadata', () => {
  let backend: Backend
  before(async () => {
    backend = await startBackend(['--max-user-metadata-bytes', '2048'])
  })
  after(() => backend?.stop())

  test('a password change without a valid token is refused before the password is even looked at', async () => {
    // A weak password would be refused with 422 if it were examined (and hashed if strong):
    // the 401/403 shows the token is checked first.
    for (const [authorization, status] of [
      [undefined, 401],
      ['Bearer not.a.token', 403],
    ] as const) {
      const res = await fetch(`${backend.url}/auth/v1/user`, {
        method: 'PUT',
        headers: { ...json(backend), ...(authorization ? { Authorization: authorization } : {}) },
        body: JSON.stringify({ password: 'short' }),
      })
      assert.equal(res.status, status, authorization ?? 'no token')
      await res.arrayBuffer()
    }
  })

  test('password changes are rate-limited per client (anonymous attempts count too), other updates are not', async () => {
    const limited = await startBackend(['--rate-limit', 'password_change=3'])
    try {
      await passwordChangesAreLimited(limited)
    } finally {
      await limited.stop()
    }
  })

  async function passwordChangesAreLimited(backend: Backend) {
    const account = await createAccount(backend, 'pwlimit')
    const token = await accessToken(account.client)
    const put = async (body: unknown) => {
      const res = await fetch(`${backend.url}/auth/v1/user`, {
        method: 'PUT',
        headers: json(backend, token),
        body: JSON.stringify(body),
      })
      await res.arrayBuffer()
      return res.status
    }
    const anonymous = await fetch(`${backend.url}/auth/v1/user`, {
      method: 'PUT',
      headers: json(backend),
      body: JSON.stringify({ password: 'another password 0' }),
    })
    await anonymous.arrayBuffer()
    const statuses = [
      anonymous.status,
      await put({ password: 'another password 1' }),
      await put({ password: 'another password 2' }),
      await put({ password: 'another password 3' }),
      await put({ data: { nickname: 'still allowed' } }),
    ]
    assert.deepEqual(statuses, [401, 200, 200, 429, 200])
  }

  test('user metadata larger than the bound is refused at sign-up and on update, and a session keeps working', async () => {
    const big = 'x'.repeat(3000)
    const client = backend.client()
    const signUp = await client.auth.signUp({
      email: `big-${Date.now()}@example.org`,
      password: 'correct horse 1',
      options: { data: { bio: big } },
    })
    assert.equal(signUp.error?.status, 422)
    assert.match(signUp.error!.message, /metadata is too large/)

    const account = await createAccount(backend, 'meta')
    const grow = await account.client.auth.updateUser({ data: { bio: 'y'.repeat(1500) } })
    assert.equal(grow.error, null)
    // Each call within the bound, but together beyond it: the merged metadata is what counts.
    const more = await account.client.auth.updateUser({ data: { notes: 'z'.repeat(1500) } })
    assert.equal(more.error?.status, 422)
    const { data } = await account.client.auth.getUser()
    assert.equal(data.user?.user_metadata.notes, undefined)
    // Shrinking is always allowed.
    assert.equal((await account.client.auth.updateUser({ data: { bio: 'short' } })).error, null)
    const refreshed = await account.client.auth.refreshSession()
    assert.equal(refreshed.error, null)
    assert.ok(refreshed.data.session!.access_token.length < 4096)
  })
})

describe('reply headers', () => {
  let backend: Backend
  let webRoot: string
  before(async () => {
    webRoot = mkdtempSync(join(tmpdir(), 'talvo-web-'))
    mkdirSync(join(webRoot, 'assets'))
    writeFileSync(join(webRoot, 'index.html'), '<!DOCTYPE html><title>t</title>')
    writeFileSync(join(webRoot, 'assets', 'app-1234.js'), 'console.log(1)')
    backend = await startBackend(['--web-root', webRoot])
  })
  after(async () => {
    await backend?.stop()
    rmSync(webRoot, { recursive: true, force: true })
  })

  test('API, token and error replies are never cached and never sniffed; scripts are never sniffed', async () => {
    const school = await createSchool(backend, 'headers')
    const token = await accessToken(school.admin.client)
    const calls: Array<[string, string, Record<string, string>, string | undefined]> = [
      ['GET', '/rest/v1/schools?select=id', json(backend, token), undefined],
      ['GET', '/rest/v1/schools?select=nope', json(backend, token), undefined],
      ['GET', '/rest/v1/schools', { apikey: 'not a key' }, undefined],
      ['POST', '/rest/v1/rpc/no_such_procedure', json(backend, token), '{}'],
      [
        'POST',
        '/auth/v1/token?grant_type=password',
        json(backend),
        JSON.stringify({ email: school.admin.email, password: school.admin.password }),
      ],
      ['POST', '/auth/v1/token?grant_type=password', json(backend), '{"email":"x@example.org","password":"wrong one"}'],
      ['GET', '/auth/v1/user', json(backend, token), undefined],
      ['POST', '/storage/v1/object/sign/library/none.pdf', json(backend, token), '{"expiresIn":60}'],
    ]
    for (const [method, path, headers, body] of calls) {
      const res = await fetch(`${backend.url}${path}`, { method, headers, body })
      await res.arrayBuffer()
      assert.equal(res.headers.get('cache-control'), 'no-store', `${method} ${path} (${res.status})`)
      assert.equal(res.headers.get('x-content-type-options'), 'nosniff', `${method} ${path}`)
    }
    const script = await fetch(`${backend.url}/assets/app-1234.js`)
    await script.arrayBuffer()
    assert.equal(script.status, 200)
    assert.equal(script.headers.get('x-content-type-options'), 'nosniff')
  })
})
