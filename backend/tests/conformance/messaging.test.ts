// Who may write which message, who marks what read, and which announcements reach whom.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { startBackend, createSchool, insertRow, type Backend, type School, type Account } from './support/backend.ts'

let backend: Backend
let a: School
let b: School

before(async () => {
  backend = await startBackend()
  a = await createSchool(backend, 'msga')
  b = await createSchool(backend, 'msgb')
})
after(async () => {
  await backend?.stop()
})

const send = (from: Account, values: Record<string, unknown>, school = a) =>
  from.client
    .from('messages')
    .insert({ school_id: school.id, sender_id: from.id, recipient_id: null, body: 'hello', ...values })

test('each role writes only to the people it may reach, as itself, within its school', async () => {
  const allowed: Array<[string, Account, Record<string, unknown>]> = [
    ["parent to their child's homeroom teacher", a.parent, { recipient_id: a.teacher.id }],
    ['parent to the school office', a.parent, { thread_type: 'admin_parent' }],
    ['teacher to a parent of their student', a.teacher, { recipient_id: a.parent.id }],
    [
      'administrator answering a parent in the office thread',
      a.admin,
      { recipient_id: a.parent.id, thread_type: 'admin_parent' },
    ],
    ['administrator to platform support', a.admin, { thread_type: 'talvo_support' }],
  ]
  for (const [what, from, values] of allowed) assert.equal((await send(from, values)).error, null, what)

  const refused: Array<[string, Account, Record<string, unknown>, School?]> = [
    ['a spoofed sender', a.parent, { sender_id: a.admin.id, recipient_id: a.teacher.id }],
    ['a message filed under another school', a.admin, { recipient_id: b.parent.id, thread_type: 'admin_parent' }, b],
    ['a recipient in another school', a.admin, { recipient_id: b.teacher.id }],
    ['a student writing to their teacher', a.student, { recipient_id: a.teacher.id }],
    ['a student writing to the office', a.student, { thread_type: 'admin_parent' }],
    ['a parent writing to another parent', a.parent, { recipient_id: a.admin.id }],
    ['a parent writing to platform support', a.parent, { thread_type: 'talvo_support' }],
    [
      'a parent addressing an office message to someone',
      a.parent,
      { recipient_id: a.admin.id, thread_type: 'admin_parent' },
    ],
    ['a teacher writing to a student', a.teacher, { recipient_id: a.student.id }],
    ['a teacher writing in the office thread', a.teacher, { recipient_id: a.parent.id, thread_type: 'admin_parent' }],
    ['an office reply to a teacher', a.admin, { recipient_id: a.teacher.id, thread_type: 'admin_parent' }],
  ]
  for (const [what, from, values, school] of refused) {
    const reply = await send(from, values, school)
    assert.ok(reply.error, `${what} must be refused`)
  }
})

test("a parent's office messages are the office's shared inbox: any administrator marks them read", async () => {
  const secondAdmin = a.admin
  const id = insertRow(backend, 'messages', {
    school_id: a.id,
    sender_id: a.parent.id,
    recipient_id: null,
    thread_type: 'admin_parent',
    body: 'inbox',
  })
  const unread = await secondAdmin.client
    .from('messages')
    .select('id')
    .eq('thread_type', 'admin_parent')
    .is('recipient_id', null)
    .is('read_at', null)
    .eq('id', id)
  assert.equal(unread.data?.length, 1)
  const teacherTry = await a.teacher.client
    .from('messages')
    .update({ read_at: new Date().toISOString() })
    .eq('id', id)
    .select('id')
  assert.deepEqual(teacherTry.data ?? [], [])
  const marked = await secondAdmin.client
    .from('messages')
    .update({ read_at: new Date().toISOString() })
    .eq('id', id)
    .select('id, read_at')
  assert.equal(marked.error, null)
  assert.equal(marked.data?.length, 1)
  assert.ok(marked.data?.[0].read_at)
  const rewrite = await secondAdmin.client.from('messages').update({ body: 'changed' }).eq('id', id)
  assert.ok(rewrite.error, 'only read_at may change')
})

test("a parent never reads staff-only or other classes' announcements", async () => {
  const notice = (values: Record<string, unknown>) =>
    insertRow(backend, 'announcements', { school_id: a.id, body: 'b', category: 'general', ...values })
  notice({ title: 'Staff only', audience: 'role', target_role: 'admin' })
  notice({ title: 'Form 2 trip', audience: 'class', class_id: a.otherClassId })
  notice({ title: 'Form 1 trip', audience: 'class', class_id: a.classId })
  const { data, error } = await a.parent.client.from('announcements').select('title, classes(name)')
  assert.equal(error, null)
  assert.deepEqual(data!.map((n) => n.title).sort(), ['Form 1 trip'])
  const direct = await a.parent.client.from('announcements').select('title').eq('target_role', 'admin')
  assert.deepEqual(direct.data, [])
})
