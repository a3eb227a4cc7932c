// Invite rows as the backend keeps them: issued only by an administrator for a record of the
// administrator's own school, with the issuer and the expiry set by the backend.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { startBackend, createSchool, type Backend, type School } from './support/backend.ts'

let backend: Backend
let a: School
let b: School

before(async () => {
  backend = await startBackend()
  ;[a, b] = await Promise.all([createSchool(backend, 'inv-a'), createSchool(backend, 'inv-b')])
})
after(() => backend?.stop())

const farFuture = '2099-01-01T00:00:00.000Z'

test('the backend records the issuer and seven days of validity, whatever the device sent', async () => {
  const { error } = await a.admin.client.from('student_invites').insert({
    school_id: a.id,
    student_id: a.childId,
    invite_code: 'QWER2345',
    kind: 'parent',
    relationship: null,
    expires_at: farFuture,
  })
  assert.equal(error, null)
  const row = backend
    .db()
    .prepare('SELECT created_by, created_at, expires_at FROM student_invites WHERE invite_code = ?')
    .get('QWER2345') as {
    created_by: string
    created_at: string
    expires_at: string
  }
  assert.equal(row.created_by, a.admin.id)
  assert.equal(Date.parse(row.expires_at) - Date.parse(row.created_at), 604_800_000)
})

test("an administrator cannot issue invites for another school's records, nor name another issuer", async () => {
  const refused = [
    await a.admin.client.from('student_invites').insert({
      school_id: a.id,
      student_id: b.childId,
      invite_code: 'ZXCV2345',
      kind: 'parent',
      expires_at: farFuture,
    }),
    await a.admin.client.from('student_invites').insert({
      school_id: b.id,
      student_id: b.childId,
      invite_code: 'ZXCV2346',
      kind: 'parent',
      expires_at: farFuture,
    }),
    await a.admin.client
      .from('teacher_invites')
      .insert({ school_id: a.id, teacher_id: b.otherTeacherId, invite_code: 'ZXCV2347', expires_at: farFuture }),
    await a.admin.client.from('teacher_invites').insert({
      school_id: a.id,
      teacher_id: a.otherTeacherId,
      invite_code: 'ZXCV2348',
      created_by: b.admin.id,
      expires_at: farFuture,
    }),
  ]
  for (const [i, reply] of refused.entries()) assert.ok(reply.error, `insert ${i} refused`)
  const stored = backend
    .db()
    .prepare("SELECT count(*) AS n FROM student_invites WHERE invite_code LIKE 'ZXCV%'")
    .get() as { n: number }
  assert.equal(stored.n, 0)
})
