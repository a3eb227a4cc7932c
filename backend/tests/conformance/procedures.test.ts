// Remote procedures through supabase-js's rpc(), and the audit trail the backend writes.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { randomUUID } from 'node:crypto'
import {
  startBackend,
  createSchool,
  createAccount,
  insertRow,
  backendBinary,
  type Backend,
  type School,
} from './support/backend.ts'

let backend: Backend
let a: School
let b: School

before(async () => {
  backend = await startBackend()
  a = await createSchool(backend, 'alpha')
  b = await createSchool(backend, 'beta')
})
after(() => backend.stop())

describe('has_role', () => {
  test("answers for the caller only; platform staff come from the backend's own record", async () => {
    const staff = await createAccount(backend, 'staff')
    execFileSync(backendBinary, ['staff', 'add', staff.email, '--data', backend.dataDir])
    const ask = (who: { client: School['admin']['client'] }, userId: string, role = 'super_admin') =>
      who.client.rpc('has_role', { _user_id: userId, _role: role })

    assert.deepEqual((await ask(staff, staff.id)).data, true)
    assert.deepEqual((await ask(a.admin, a.admin.id)).data, false)
    assert.deepEqual((await ask(a.admin, a.admin.id, 'admin')).data, true)
    assert.deepEqual((await ask(a.teacher, a.teacher.id, 'admin')).data, false)
    // Asking about somebody else is refused, so the staff cannot be found out.
    assert.ok((await ask(a.admin, staff.id)).error)
    assert.ok((await backend.client().rpc('has_role', { _user_id: staff.id, _role: 'super_admin' })).error)
    // Nobody writes the staff record through the table interface.
    const { error } = await a.admin.client.from('platform_staff').insert({ user_id: a.admin.id })
    assert.ok(error)
  })
})

describe('verify_student_code', () => {
  test('is public and tells only the five columns', async () => {
    const code = backend.db().prepare('SELECT verification_code FROM students WHERE id = ?').get(a.otherChildId) as {
      verification_code: string
    }
    const anonymous = backend.client()
    const { data, error } = await anonymous.rpc('verify_student_code', { _code: code.verification_code })
    assert.equal(error, null)
    assert.deepEqual(data, [
      { first_name: 'Ben', last_name: 'alpha', grade_level: 'Grade 1', school_name: 'alpha', status: 'active' },
    ])
    for (const wrong of ['', 'NOPE', code.verification_code.toUpperCase(), `${code.verification_code}' OR '1'='1`])
      assert.deepEqual((await anonymous.rpc('verify_student_code', { _code: wrong })).data, [], wrong)
  })

  test('codes are issued by the backend, unguessable, and never taken from the client', async () => {
    const ids = [randomUUID(), randomUUID()]
    const { error } = await a.admin.client
      .from('students')
      .insert(ids.map((id) => ({ id, school_id: a.id, first_name: 'New', last_name: 'Pupil', status: 'active' })))
    assert.equal(error, null)
    const codes = ids.map(
      (id) =>
        (
          backend.db().prepare('SELECT verification_code FROM students WHERE id = ?').get(id) as {
            verification_code: string
          }
        ).verification_code,
    )
    for (const code of codes) assert.match(code, /^[A-HJ-NP-Z2-9]{16}$/)
    assert.notEqual(codes[0], codes[1])
    const forged = await a.admin.client.from('students').insert({
      id: randomUUID(),
      school_id: a.id,
      first_name: 'F',
      last_name: 'G',
      status: 'active',
      verification_code: 'CHOSEN',
    })
    assert.ok(forged.error)
  })
})

describe('merge_duplicate_students', () => {
  test("moves every record to the keeper, keeps the keeper's row on a clash, deletes the duplicate", async () => {
    const row = (table: string, values: Record<string, unknown>) =>
      insertRow(backend, table, { school_id: a.id, ...values })
    const keeper = row('students', {
      first_name: 'Sam',
      last_name: 'Twice',
      status: 'active',
      verification_code: randomUUID(),
    })
    const loser = row('students', {
      first_name: 'Sam',
      last_name: 'Twice',
      status: 'active',
      verification_code: randomUUID(),
      profile_id: null,
    })
    for (const s of [keeper, loser]) row('enrollments', { student_id: s, class_id: a.classId })
    row('enrollments', { student_id: loser, class_id: a.otherClassId })
    row('attendance', { student_id: keeper, class_id: a.classId, date: '2026-02-02', status: 'present' })
    row('attendance', { student_id: loser, class_id: a.classId, date: '2026-02-02', status: 'absent' })
    row('attendance', { student_id: loser, class_id: a.classId, date: '2026-02-03', status: 'late' })
    const markKey = { class_id: a.classId, subject_id: a.subjectId, term_id: a.termId }
    const typeId = row('assessment_types', { name: 'Exam', weight: 60 })
    row('marks', { student_id: keeper, ...markKey, assessment_type_id: typeId, score: 15 })
    row('marks', { student_id: loser, ...markKey, assessment_type_id: typeId, score: 3 })
    row('payments', { student_id: loser, amount: 500, method: 'cash', paid_at: '2026-02-02T12:00:00.000000+00:00' })
    row('guardian_links', { parent_profile_id: a.parent.id, student_id: loser, relationship: 'aunt' })

    const { error } = await a.admin.client.rpc('merge_duplicate_students', { keeper_id: keeper, loser_id: loser })
    assert.equal(error, null)

    const db = backend.db()
    const count = (sql: string, ...args: unknown[]) => (db.prepare(sql).get(...(args as never[])) as { n: number }).n
    assert.equal(count('SELECT count(*) AS n FROM students WHERE id = ?', loser), 0)
    for (const table of ['enrollments', 'attendance', 'marks', 'payments', 'guardian_links'])
      assert.equal(count(`SELECT count(*) AS n FROM ${table} WHERE student_id = ?`, loser), 0, table)
    assert.equal(count('SELECT count(*) AS n FROM enrollments WHERE student_id = ?', keeper), 2)
    const days = db.prepare('SELECT date, status FROM attendance WHERE student_id = ? ORDER BY date').all(keeper)
    assert.deepEqual(
      days.map((d) => ({ ...d })),
      [
        { date: '2026-02-02', status: 'present' },
        { date: '2026-02-03', status: 'late' },
      ],
    )
    assert.deepEqual(
      db
        .prepare('SELECT score FROM marks WHERE student_id = ?')
        .all(keeper)
        .map((m) => ({ ...m })),
      [{ score: 15 }],
    )
    assert.equal(count('SELECT count(*) AS n FROM payments WHERE student_id = ?', keeper), 1)
    assert.equal(count('SELECT count(*) AS n FROM guardian_links WHERE student_id = ?', keeper), 1)
  })

  test("only administrators of the students' school may merge, and nothing moves when refused", async () => {
    const row = (school: School, values: Record<string, unknown>) =>
      insertRow(backend, 'students', {
        school_id: school.id,
        status: 'active',
        verification_code: randomUUID(),
        ...values,
      })
    const keeper = row(a, { first_name: 'K', last_name: 'A' })
    const loser = row(a, { first_name: 'L', last_name: 'A' })
    const foreign = row(b, { first_name: 'F', last_name: 'B' })
    for (const member of [a.teacher, a.parent, a.student])
      assert.ok((await member.client.rpc('merge_duplicate_students', { keeper_id: keeper, loser_id: loser })).error)
    assert.ok((await b.admin.client.rpc('merge_duplicate_students', { keeper_id: keeper, loser_id: loser })).error)
    assert.ok((await a.admin.client.rpc('merge_duplicate_students', { keeper_id: keeper, loser_id: foreign })).error)
    assert.ok((await a.admin.client.rpc('merge_duplicate_students', { keeper_id: keeper, loser_id: keeper })).error)
    const left = backend
      .db()
      .prepare('SELECT count(*) AS n FROM students WHERE id IN (?, ?, ?)')
      .get(keeper, loser, foreign) as { n: number }
    assert.equal(left.n, 3)
  })
})

describe('audit trail', () => {
  test('changes to students, marks and billing are written with their actor; other kinds are not', async () => {
    const admin = a.admin.client
    const id = randomUUID()
    assert.equal(
      (
        await admin
          .from('students')
          .insert({ id, school_id: a.id, first_name: 'Audit', last_name: 'Me', status: 'active' })
      ).error,
      null,
    )
    assert.equal((await admin.from('students').update({ grade_level: 'Grade 4' }).eq('id', id)).error, null)
    // Sending the row back unchanged (as a desktop push does) records nothing.
    const { data: stored } = await admin.from('students').select('*').eq('id', id).single()
    assert.equal((await admin.from('students').update(stored).eq('id', id)).error, null)
    // Teachers mark only students enrolled in a class they teach.
    assert.equal(
      (await admin.from('enrollments').insert({ school_id: a.id, student_id: id, class_id: a.classId })).error,
      null,
    )
    const upsert = await a.teacher.client.from('marks').upsert(
      {
        id: randomUUID(),
        school_id: a.id,
        student_id: id,
        class_id: a.classId,
        subject_id: a.subjectId,
        term_id: a.termId,
        score: 17,
        max_score: 20,
        recorded_by: a.teacher.id,
      },
      { onConflict: 'student_id,subject_id,term_id,assessment_type_id' },
    )
    assert.equal(upsert.error, null)
    assert.equal(
      (await admin.from('payments').insert({ school_id: a.id, student_id: id, amount: 100, method: 'cash' })).error,
      null,
    )
    assert.equal((await admin.from('subjects').insert({ school_id: a.id, name: 'Art' })).error, null)
    // A student with payments cannot be deleted: the payment goes first, on purpose.
    assert.equal((await admin.from('payments').delete().eq('student_id', id)).error, null)
    assert.equal((await admin.from('students').delete().eq('id', id)).error, null)

    const { data: log, error } = await admin
      .from('audit_log')
      .select('*')
      .eq('school_id', a.id)
      .order('created_at', { ascending: false })
      .limit(200)
    assert.equal(error, null)
    const mine = log!.filter((e) => /Audit Me|^Payment +of 100/.test(e.summary))
    const seen = mine.map((e) => [e.table_name, e.action, e.actor_id]).reverse()
    assert.deepEqual(seen.slice(0, 4), [
      ['students', 'insert', a.admin.id],
      ['students', 'update', a.admin.id],
      ['marks', 'insert', a.teacher.id],
      ['payments', 'insert', a.admin.id],
    ])
    assert.ok(seen.some(([t, action]) => t === 'students' && action === 'delete'))
    assert.match(mine.find((e) => e.action === 'update')!.summary, /changed grade_level$/)
    assert.ok(!log!.some((e) => e.table_name === 'subjects'))
    // Written by the backend only, and read by the school's administrators only.
    assert.ok(
      (await admin.from('audit_log').insert({ school_id: a.id, action: 'insert', table_name: 'x', summary: 'forged' }))
        .error,
    )
    assert.deepEqual((await a.teacher.client.from('audit_log').select('id')).data, [])
    assert.deepEqual((await b.admin.client.from('audit_log').select('id').eq('school_id', a.id)).data, [])
  })
})

describe('sync_scope', () => {
  test("changes exactly when what decides an account's readable rows changes, and needs a session", async () => {
    const scope = async (account: School['teacher']) => {
      const reply = await account.client.rpc('sync_scope')
      assert.equal(reply.error, null)
      assert.match(String(reply.data), /^[0-9a-f]{64}$/)
      return reply.data as string
    }
    const [teacher, parent, admin] = [await scope(a.teacher), await scope(a.parent), await scope(a.admin)]
    // A record the access rules do not follow leaves every scope alone.
    insertRow(backend, 'subjects', { school_id: a.id, name: 'Latin' })
    assert.deepEqual([await scope(a.teacher), await scope(a.parent), await scope(a.admin)], [teacher, parent, admin])

    // A class newly given to the teacher, a child newly linked to the parent.
    insertRow(backend, 'class_subjects', {
      school_id: a.id,
      class_id: a.otherClassId,
      subject_id: a.subjectId,
      teacher_id: a.teacherId,
    })
    insertRow(backend, 'guardian_links', {
      school_id: a.id,
      student_id: a.otherChildId,
      parent_profile_id: a.parent.id,
    })
    assert.notEqual(await scope(a.teacher), teacher)
    assert.notEqual(await scope(a.parent), parent)
    assert.equal(await scope(a.admin), admin)

    assert.equal((await backend.client().rpc('sync_scope')).error?.code, '42501')
  })
})
