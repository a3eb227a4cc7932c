// Authentication as supabase-js uses it: sign-up, sign-in, refresh, user, recovery, e-mail
// links and sign-out, plus how tokens are checked by the table interface.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { createHmac } from 'node:crypto'
import { statSync } from 'node:fs'
import { join } from 'node:path'
import { execFileSync } from 'node:child_process'
import { startBackend, createAccount, backendBinary, type Backend } from './support/backend.ts'

const decode = (jwt: string) => JSON.parse(Buffer.from(jwt.split('.')[1], 'base64url').toString())
const sign = (claims: object, secret: string) => {
  const head = Buffer.from(JSON.stringify({ alg: 'HS256', typ: 'JWT' })).toString('base64url')
  const body = Buffer.from(JSON.stringify(claims)).toString('base64url')
  return `${head}.${body}.${createHmac('sha256', secret).update(`${head}.${body}`).digest('base64url')}`
}

describe('without e-mail confirmation', () => {
  let backend: Backend
  before(async () => {
    backend = await startBackend()
  })
  after(async () => {
    await backend?.stop()
  })

  test('sign-up returns a session whose access token carries sub, role, aud, exp and email', async () => {
    const client = backend.client()
    const { data, error } = await client.auth.signUp({
      email: 'Founder@Example.org',
      password: 'long enough',
      options: { data: { full_name: 'F', school_name: 'S' }, emailRedirectTo: 'http://localhost:3000' },
    })
    assert.equal(error, null)
    const session = data.session!
    assert.ok(session.refresh_token && session.expires_in > 0 && session.expires_at! > Date.now() / 1000)
    const claims = decode(session.access_token)
    assert.equal(claims.sub, data.user!.id)
    assert.equal(claims.role, 'authenticated')
    assert.equal(claims.aud, 'authenticated')
    assert.equal(claims.email, 'founder@example.org')
    assert.ok(claims.exp > Date.now() / 1000)
    assert.deepEqual(data.user!.user_metadata, { full_name: 'F', school_name: 'S' })
    const user = await client.auth.getUser()
    assert.equal(user.data.user?.id, data.user!.id)
    const again = await backend.client().auth.signUp({ email: 'founder@example.org', password: 'long enough' })
    assert.match(again.error!.message, /already registered/)
    const weak = await backend.client().auth.signUp({ email: 'weak@example.org', password: '123' })
    assert.equal(weak.error?.code, 'weak_password')
  })

  test('login errors do not tell whether the address exists', async () => {
    const account = await createAccount(backend, 'login')
    const wrong = await backend.client().auth.signInWithPassword({ email: account.email, password: 'wrong password' })
    const unknown = await backend
      .client()
      .auth.signInWithPassword({ email: 'nobody@example.org', password: 'wrong password' })
    assert.equal(wrong.error?.status, 400)
    assert.equal(wrong.error?.status, unknown.error?.status)
    assert.equal(wrong.error?.message, unknown.error?.message)
    assert.equal(wrong.error?.message, 'Invalid login credentials')
    const recoverUnknown = await backend.client().auth.resetPasswordForEmail('nobody@example.org')
    assert.equal(recoverUnknown.error, null)
  })

  test('refresh tokens are single use; reuse ends the session', async () => {
    const account = await createAccount(backend, 'refresh')
    const first = (await account.client.auth.getSession()).data.session!
    const refreshed = await account.client.auth.refreshSession()
    assert.equal(refreshed.error, null)
    assert.notEqual(refreshed.data.session!.refresh_token, first.refresh_token)
    const reuse = await backend.client().auth.refreshSession({ refresh_token: first.refresh_token })
    assert.equal(reuse.error?.status, 400)
    assert.match(reuse.error!.message, /Already Used/)
    const after = await backend.client().auth.refreshSession({ refresh_token: refreshed.data.session!.refresh_token })
    assert.ok(after.error, 'the session a reused token belonged to is over')
  })

  test('updating the password and metadata', async () => {
    const account = await createAccount(backend, 'update')
    const { data, error } = await account.client.auth.updateUser({ password: 'a new password', data: { locale: 'fr' } })
    assert.equal(error, null)
    assert.equal(data.user!.user_metadata.locale, 'fr')
    assert.equal(data.user!.user_metadata.full_name, 'update')
    const old = await backend.client().auth.signInWithPassword({ email: account.email, password: account.password })
    assert.ok(old.error)
    const fresh = await backend.client().auth.signInWithPassword({ email: account.email, password: 'a new password' })
    assert.equal(fresh.error, null)
  })

  test('sign-out ends the session for the auth service and the tables', async () => {
    const account = await createAccount(backend, 'signout')
    const token = (await account.client.auth.getSession()).data.session!.access_token
    assert.equal((await account.client.auth.signOut()).error, null)
    const user = await fetch(`${backend.url}/auth/v1/user`, {
      headers: { apikey: backend.anonKey, authorization: `Bearer ${token}` },
    })
    assert.equal(user.status, 403)
    const rows = await fetch(`${backend.url}/rest/v1/students`, {
      headers: { apikey: backend.anonKey, authorization: `Bearer ${token}` },
    })
    assert.equal(rows.status, 401)
  })

  test('the table interface refuses anonymous, forged, expired and unsigned tokens', async () => {
    const anon = await backend.client().from('students').select('*')
    assert.equal(anon.status, 401)
    assert.equal(anon.error?.code, '42501')
    const account = await createAccount(backend, 'tokens')
    const claims = decode((await account.client.auth.getSession()).data.session!.access_token)
    const get = (token: string) =>
      fetch(`${backend.url}/rest/v1/students`, {
        headers: { apikey: backend.anonKey, authorization: `Bearer ${token}` },
      }).then(async (r) => [r.status, (await r.json()).code])
    assert.deepEqual(await get(sign(claims, 'not the secret at all, but long enough')), [401, 'PGRST301'])
    const unsigned = `${Buffer.from('{"alg":"none","typ":"JWT"}').toString('base64url')}.${Buffer.from(JSON.stringify(claims)).toString('base64url')}.`
    assert.deepEqual(await get(unsigned), [401, 'PGRST301'])
    const noKey = await fetch(`${backend.url}/rest/v1/students`)
    assert.equal(noKey.status, 401)
    const secret = JSON.parse(execFileSync('cat', [join(backend.dataDir, 'secrets.json')]).toString()).jwt_secret
    assert.deepEqual(await get(sign({ ...claims, exp: Math.floor(Date.now() / 1000) - 10 }, secret)), [401, 'PGRST303'])
  })

  test('the secret is created at first start, readable only by its owner, and the public key is derived from it', () => {
    assert.equal(statSync(join(backend.dataDir, 'secrets.json')).mode & 0o777, 0o600)
    const keys = JSON.parse(
      execFileSync(backendBinary, ['keys', '--data', backend.dataDir, '--listen', '127.0.0.1:5999']).toString(),
    )
    assert.equal(keys.anon_key, backend.anonKey)
    assert.equal(keys.url, 'http://127.0.0.1:5999')
    assert.equal(decode(backend.anonKey).role, 'anon')
    assert.equal(backend.anonKey.length, 208)
  })
})

describe('with e-mail confirmation', () => {
  let backend: Backend
  before(async () => {
    backend = await startBackend(['--email-confirmation', 'on', '--client-origin', 'http://app.example'])
  })
  after(async () => {
    await backend?.stop()
  })

  const follow = async (link: string) => {
    const res = await fetch(link, { redirect: 'manual' })
    assert.equal(res.status, 303)
    const location = new URL(res.headers.get('location')!)
    return { location, fragment: new URLSearchParams(location.hash.slice(1)) }
  }

  test('sign-up waits for the confirmation link, which opens a session on the redirect target', async () => {
    const client = backend.client()
    const email = 'confirm@example.org'
    const { data, error } = await client.auth.signUp({
      email,
      password: 'long enough',
      options: { emailRedirectTo: 'http://app.example' },
    })
    assert.equal(error, null)
    assert.equal(data.session, null)
    assert.equal(data.user!.email, email)
    const early = await backend.client().auth.signInWithPassword({ email, password: 'long enough' })
    assert.match(early.error!.message, /Email not confirmed/)

    const mail = backend.mail().filter((m) => m.to === email)
    assert.equal(mail.length, 1)
    assert.equal(mail[0].type, 'signup')
    const { location, fragment } = await follow(mail[0].link)
    assert.equal(location.origin, 'http://app.example')
    assert.equal(fragment.get('type'), 'signup')
    assert.equal(fragment.get('token_type'), 'bearer')
    const user = await backend.client().auth.getUser(fragment.get('access_token')!)
    assert.equal(user.data.user?.email, email)
    assert.ok(user.data.user?.email_confirmed_at)

    const reused = await follow(mail[0].link)
    assert.equal(reused.fragment.get('error_code'), 'otp_expired')
    const signedIn = await backend.client().auth.signInWithPassword({ email, password: 'long enough' })
    assert.equal(signedIn.error, null)

    // A second sign-up with the same address answers like a new one and sends nothing.
    const twice = await backend.client().auth.signUp({ email, password: 'other password' })
    assert.equal(twice.error, null)
    assert.equal(backend.mail().filter((m) => m.to === email).length, 1)
  })

  test('recovery link leads to a recovery session; foreign redirect targets fall back to the site', async () => {
    const email = 'recover@example.org'
    await backend.client().auth.signUp({ email, password: 'long enough' })
    await follow(backend.mail().find((m) => m.to === email)!.link)
    const { error } = await backend
      .client()
      .auth.resetPasswordForEmail(email, { redirectTo: 'https://evil.example/steal' })
    assert.equal(error, null)
    const link = backend.mail().filter((m) => m.to === email && m.type === 'recovery')[0].link
    const { location, fragment } = await follow(link)
    assert.equal(location.origin, backend.url)
    assert.equal(fragment.get('type'), 'recovery')
    const client = backend.client()
    await client.auth.setSession({
      access_token: fragment.get('access_token')!,
      refresh_token: fragment.get('refresh_token')!,
    })
    assert.equal((await client.auth.updateUser({ password: 'recovered pw' })).error, null)
    assert.equal((await backend.client().auth.signInWithPassword({ email, password: 'recovered pw' })).error, null)
  })

  test('a link can also be redeemed with verifyOtp', async () => {
    const email = 'otp@example.org'
    await backend.client().auth.signUp({ email, password: 'long enough' })
    const token = new URL(backend.mail().find((m) => m.to === email)!.link).searchParams.get('token')!
    const { data, error } = await backend.client().auth.verifyOtp({ token_hash: token, type: 'signup' })
    assert.equal(error, null)
    assert.equal(data.user?.email, email)
    assert.ok(data.session?.access_token)
  })
})
