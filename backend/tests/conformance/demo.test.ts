// The demonstration school: one command creates it, a second run keeps it, and its printed
// accounts sign in to a living school.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { startBackend, backendBinary, type Backend } from './support/backend.ts'

let backend: Backend
before(async () => {
  backend = await startBackend()
})
after(() => backend.stop())

interface DemoReport {
  school: string
  school_id: string
  created: boolean
  accounts: Array<{ role: string; name: string; email: string; password: string }>
}

const demo = (env: Record<string, string> = {}): DemoReport =>
  JSON.parse(
    execFileSync(backendBinary, ['demo', '--data', backend.dataDir], { env: { ...process.env, ...env } }).toString(),
  )

test('created by one command, twice without error, with working accounts of every role', async () => {
  const first = demo()
  assert.equal(first.created, true)
  assert.deepEqual([...new Set(first.accounts.map((a) => a.role))].sort(), ['admin', 'parent', 'student', 'teacher'])
  for (const account of first.accounts) assert.match(account.password, /^[A-Z2-9]{4}-[A-Z2-9]{4}-[A-Z2-9]{4}$/)

  const second = demo({ TALVO_DEMO_PASSWORD: 'demo password 1' })
  assert.equal(second.created, false)
  assert.equal(second.school_id, first.school_id)
  assert.deepEqual(second.accounts.map((a) => a.email).sort(), first.accounts.map((a) => a.email).sort())

  const sessions = new Map<string, ReturnType<Backend['client']>>()
  for (const account of second.accounts) {
    assert.equal(account.password, 'demo password 1')
    const client = backend.client()
    const { error } = await client.auth.signInWithPassword({ email: account.email, password: account.password })
    assert.equal(error, null, account.email)
    sessions.set(account.role, client)
  }

  const admin = sessions.get('admin')!
  const count = async (table: string, filter?: [string, unknown]) => {
    let query = admin.from(table).select('id', { count: 'exact', head: true })
    if (filter) query = query.eq(filter[0], filter[1] as string)
    return (await query).count
  }
  // Forty enrolled students and one of them typed in twice, for the duplicates page.
  assert.equal(await count('students'), 41)
  const { data: names } = await admin.from('students').select('first_name, last_name')
  const keys = names!.map((n) => `${n.first_name.trim()} ${n.last_name.trim()}`.toLowerCase())
  assert.ok(
    keys.some((key, i) => keys.indexOf(key) !== i),
    'a duplicate pair',
  )
  const now = new Date().toISOString()
  for (const table of ['student_invites', 'teacher_invites']) {
    const { data: invites } = await admin.from(table).select('used_at, expires_at')
    const states = new Set(invites!.map((i) => (i.used_at ? 'used' : i.expires_at < now ? 'expired' : 'active')))
    assert.ok(states.has('active') && states.has('expired'), table)
  }
  // A week of registers, and every school day of the current term so far stamped with the term.
  assert.ok((await count('attendance'))! >= 40 * 5)
  const { data: term } = await admin.from('terms').select('id').eq('is_current', true).single()
  assert.ok((await count('attendance', ['term_id', term!.id]))! > 0)
  assert.equal(await count('assessments'), 4 * 6 * 2) // two gradebook assessments per class subject
  assert.ok((await count('marks'))! > 0)
  assert.ok((await count('student_fees'))! > 0)
  assert.ok((await count('payments'))! > 0)
  assert.equal(await count('terms', ['is_current', true]), 1)
  assert.equal(await count('academic_years', ['is_current', true]), 1)
  const { data: school } = await admin.from('schools').select('name, onboarding_completed_at').single()
  assert.equal(school!.name, 'Lumenfold Demonstration School')
  assert.ok(school!.onboarding_completed_at, 'the administrator lands on the dashboard, not the onboarding')

  // Families see their own: the first parent has two children; a teacher reads their classes.
  const parent = second.accounts.find((a) => a.email.startsWith('parent1@'))!
  const parentClient = backend.client()
  await parentClient.auth.signInWithPassword({ email: parent.email, password: parent.password })
  assert.equal((await parentClient.from('guardian_links').select('student_id')).data!.length, 2)
  assert.ok((await sessions.get('teacher')!.from('classes').select('id')).data!.length > 0)
})
