// A school registered while e-mail confirmation is on: the client never reaches the registration
// operation (it has no session yet), so confirming the address creates the school and its
// administrator from the sign-up's metadata, once.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { startBackend, type Backend } from './support/backend.ts'

describe('registration confirmed by e-mail', () => {
  let backend: Backend

  before(async () => {
    backend = await startBackend(['--email-confirmation', 'on'])
  })

  after(async () => {
    await backend?.stop()
  })

  async function signUpAndConfirm(email: string, data: Record<string, unknown>) {
    const { error } = await backend.client().auth.signUp({ email, password: 'long-enough-1', options: { data } })
    assert.equal(error, null)
    const link = backend.mail().find((m) => m.to === email && m.type === 'signup')!.link
    const reply = await fetch(link, { redirect: 'manual' })
    assert.equal(reply.status, 303)
    return backend
      .db()
      .prepare(
        'SELECT p.role, p.full_name, s.name FROM profiles p JOIN schools s ON s.id = p.school_id JOIN auth_users u ON u.id = p.id WHERE u.email = ?',
      )
      .get(email) as { role: string; full_name: string | null; name: string } | undefined
  }

  it('creates the named school with the new account as its administrator', async () => {
    const row = await signUpAndConfirm('head@lycee.example', { full_name: ' Awa Diop ', school_name: '  Lycée Ndjo ' })
    assert.deepEqual({ ...row }, { role: 'admin', full_name: 'Awa Diop', name: 'Lycée Ndjo' })
  })

  it('creates nothing for a sign-up that named no school', async () => {
    assert.equal(await signUpAndConfirm('parent@home.example', { full_name: 'Ben' }), undefined)
  })
})

describe('school registration names', () => {
  let backend: Backend

  before(async () => {
    backend = await startBackend()
  })

  after(async () => {
    await backend?.stop()
  })

  const accounts = (email: string) =>
    backend.db().prepare('SELECT count(*) AS n FROM auth_users WHERE email = ?').get(email) as { n: number }

  it('refuses a blank or over-long school or person name before any account exists', async () => {
    for (const [label, data, says] of [
      ['blank', { full_name: 'Awa', school_name: '   ' }, "Enter your school's name."],
      ['long', { full_name: 'Awa', school_name: 'S'.repeat(201) }, "The school's name can be at most 200 characters."],
      ['noname', { full_name: ' ', school_name: 'Lycée' }, 'Enter your full name.'],
      [
        'longname',
        { full_name: 'A'.repeat(201), school_name: 'Lycée' },
        'Your full name can be at most 200 characters.',
      ],
    ] as const) {
      const email = `${label}@register.example`
      const { error } = await backend.client().auth.signUp({ email, password: 'long-enough-1', options: { data } })
      assert.equal(error?.message, says, label)
      assert.equal(accounts(email).n, 0, label)
    }
  })

  it('makes the account, its school and its administrator profile together', async () => {
    const client = backend.client()
    const { data, error } = await client.auth.signUp({
      email: 'founder@register.example',
      password: 'long-enough-1',
      options: { data: { full_name: ' Awa Diop ', school_name: ' Lycée Ndjo ' } },
    })
    assert.equal(error, null)
    const { data: profile } = await client
      .from('profiles')
      .select('role, full_name, schools(name)')
      .eq('id', data.user!.id)
      .single()
    assert.deepEqual(profile, { role: 'admin', full_name: 'Awa Diop', schools: { name: 'Lycée Ndjo' } })
  })
})
