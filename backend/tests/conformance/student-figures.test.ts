// Each student's attendance counts and class names, computed by the backend: the same figures as
// folding the attendance and enrolment rows the caller may read, one by one, on a small school built
// to show each rule and on the demonstration school.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import type { SupabaseClient } from '@supabase/supabase-js'
import { readKeysetPages } from '../../../client/data/hooks/paged-read.ts'
import { startBackend, createSchool, insertRow, backendBinary, type Backend, type School } from './support/backend.ts'

interface Attendance {
  student_id: string
  records: number
  attended: number
}

interface Classes {
  student_id: string
  classes: string[]
}

let backend: Backend
let s: School

before(async () => {
  backend = await startBackend()
  s = await createSchool(backend, 'figures')
  const mark = (student_id: string, class_id: string, date: string, status: string | null) =>
    insertRow(backend, 'attendance', { school_id: s.id, student_id, class_id, date, status })
  mark(s.childId, s.classId, '2026-03-02', 'present')
  mark(s.childId, s.classId, '2026-03-03', 'late')
  mark(s.childId, s.classId, '2026-03-04', 'absent')
  mark(s.childId, s.otherClassId, '2026-03-04', 'excused')
  mark(s.otherChildId, s.classId, '2026-03-02', 'absent')
  // A second class for the child, and one of no name: an enrolment in it names nothing.
  insertRow(backend, 'enrollments', { school_id: s.id, student_id: s.childId, class_id: s.otherClassId })
  const unnamed = insertRow(backend, 'classes', { school_id: s.id, name: '' })
  insertRow(backend, 'enrollments', { school_id: s.id, student_id: s.otherChildId, class_id: unnamed })
})
after(async () => {
  await backend?.stop()
})

async function call<T>(client: SupabaseClient, name: string): Promise<T[]> {
  const { data, error } = await client.rpc(name)
  if (error) throw new Error(error.message)
  return data as T[]
}

const every = (client: SupabaseClient, table: string, select: string) =>
  readKeysetPages<Record<string, unknown> & { id: string }>((afterId, size, counted) => {
    let request = client.from(table).select(select, counted ? { count: 'exact' } : undefined)
    if (afterId !== null) request = request.gt('id', afterId)
    return request.order('id', { ascending: true }).limit(size)
  })

const byStudent = (a: { student_id: string }, b: { student_id: string }) =>
  a.student_id < b.student_id ? -1 : a.student_id > b.student_id ? 1 : 0

/** The attendance rows the caller reads, tallied one by one: present and late ones count as attended. */
async function tallied(client: SupabaseClient): Promise<Attendance[]> {
  const rows = new Map<string, Attendance>()
  for (const record of await every(client, 'attendance', 'id, student_id, status')) {
    const id = String(record.student_id)
    const row = rows.get(id) ?? { student_id: id, records: 0, attended: 0 }
    row.records += 1
    if (record.status === 'present' || record.status === 'late') row.attended += 1
    rows.set(id, row)
  }
  return [...rows.values()].sort(byStudent)
}

/** The enrolments the caller reads with their class's name, in id order, grouped by student. */
async function listed(client: SupabaseClient): Promise<Classes[]> {
  const rows = new Map<string, Classes>()
  for (const enrolment of await every(client, 'enrollments', 'id, student_id, classes(name)')) {
    const name = (enrolment.classes as { name: string | null } | null)?.name
    if (!name) continue
    const id = String(enrolment.student_id)
    const row = rows.get(id) ?? { student_id: id, classes: [] }
    row.classes.push(name)
    rows.set(id, row)
  }
  return [...rows.values()].sort(byStudent)
}

test('per student: every record counted, present and late ones as attended, class names in enrolment order', async () => {
  const attendance = await call<Attendance>(s.admin.client, 'student_attendance')
  assert.deepEqual(attendance, await tallied(s.admin.client))
  assert.deepEqual(
    attendance.map((row) => [row.student_id, row.records, row.attended]),
    [
      [s.childId, 4, 2],
      [s.otherChildId, 1, 0],
    ].sort((a, b) => (a[0]! < b[0]! ? -1 : 1)),
  )
  const classes = await call<Classes>(s.admin.client, 'student_classes')
  assert.deepEqual(classes, await listed(s.admin.client))
  assert.equal(classes.find((row) => row.student_id === s.childId)?.classes.length, 2)
  assert.deepEqual(classes.find((row) => row.student_id === s.otherChildId)?.classes, ['figures Form 1'])
})

test("follows the caller's read rules, and no one signed in is refused", async () => {
  for (const account of [s.parent, s.teacher, s.student]) {
    assert.deepEqual(await call(account.client, 'student_attendance'), await tallied(account.client))
    assert.deepEqual(await call(account.client, 'student_classes'), await listed(account.client))
  }
  const parent = await call<Attendance>(s.parent.client, 'student_attendance')
  assert.deepEqual(
    parent.map((row) => row.student_id),
    [s.childId],
  )
  for (const name of ['student_attendance', 'student_classes']) {
    const { error } = await backend.client().rpc(name)
    assert.ok(error, name)
  }
})

test("the demonstration school's per-student figures equal its rows folded one by one", async () => {
  const password = 'figures demo 1'
  const demo = JSON.parse(
    execFileSync(backendBinary, ['demo', '--data', backend.dataDir], {
      env: { ...process.env, TALVO_DEMO_PASSWORD: password },
    }).toString(),
  ) as { accounts: { role: string; email: string }[] }
  const account = demo.accounts.find((a) => a.role === 'admin')!
  const admin = backend.client()
  const { error } = await admin.auth.signInWithPassword({ email: account.email, password })
  assert.equal(error, null)

  const attendance = await call<Attendance>(admin, 'student_attendance')
  assert.deepEqual(attendance, await tallied(admin))
  const { count } = await admin.from('attendance').select('id', { count: 'exact', head: true })
  assert.ok(count && count > 0, 'the demonstration school keeps registers')
  assert.equal(
    attendance.reduce((sum, row) => sum + row.records, 0),
    count,
  )
  const classes = await call<Classes>(admin, 'student_classes')
  assert.deepEqual(classes, await listed(admin))
  assert.ok(classes.length > 0, 'the demonstration school enrols its students')
})
