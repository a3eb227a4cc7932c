// Tenant isolation and role policies: every role of two schools, every table.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { randomUUID } from 'node:crypto'
import { execFileSync } from 'node:child_process'
import {
  startBackend,
  createSchool,
  createAccount,
  insertRow,
  backendBinary,
  type Backend,
  type School,
  type Account,
} from './support/backend.ts'

let backend: Backend
let a: School
let b: School

const tables = [
  'schools',
  'profiles',
  'students',
  'teachers',
  'classes',
  'subjects',
  'class_subjects',
  'academic_years',
  'terms',
  'enrollments',
  'attendance',
  'assessment_types',
  'assessments',
  'marks',
  'grade_bands',
  'announcements',
  'fee_items',
  'student_fees',
  'invoices',
  'invoice_items',
  'payments',
  'guardians',
  'student_guardians',
  'guardian_links',
  'timetable_slots',
  'report_remarks',
  'messages',
  'student_invites',
  'teacher_invites',
  'library_resources',
  'audit_log',
  'marketing_leads',
]

// A record of every kind for a school, so that a leak would show.
function seedEverything(s: School) {
  const row = (table: string, values: Record<string, unknown>) =>
    insertRow(backend, table, { school_id: s.id, ...values })
  const other = s.otherChildId
  for (const child of [s.childId, other]) {
    row('attendance', { student_id: child, class_id: s.classId, date: '2026-01-05', status: 'present' })
    row('report_remarks', { student_id: child, term_id: s.termId, teacher_remark: 'ok' })
    const fee = row('fee_items', { name: 'Fee', category: 'tuition', amount: 10 })
    row('student_fees', { student_id: child, fee_item_id: fee, term_id: s.termId, amount_due: 10 })
    const invoice = row('invoices', { student_id: child, total: 10 })
    row('invoice_items', { invoice_id: invoice, fee_item_id: fee, amount: 10 })
    row('payments', {
      student_id: child,
      term_id: s.termId,
      amount: 5,
      method: 'cash',
      paid_at: '2026-01-05T12:00:00.000000+00:00',
    })
    row('marks', {
      student_id: child,
      class_id: s.classId,
      subject_id: s.subjectId,
      term_id: s.termId,
      score: 12,
      max_score: 20,
    })
  }
  const cs = row('class_subjects', {
    class_id: s.classId,
    subject_id: s.subjectId,
    teacher_id: s.teacherId,
    coefficient: 1,
  })
  row('assessments', { class_subject_id: cs, name: 'Quiz', max_score: 20, weight: 1 })
  row('assessment_types', { name: 'Exam', weight: 50 })
  row('grade_bands', { grade: 'A', min_score: 16, max_score: 20 })
  row('announcements', { title: 'All', body: 'b', category: 'general', audience: 'school' })
  row('announcements', { title: 'Staff', body: 'b', category: 'general', audience: 'role', target_role: 'admin' })
  row('announcements', { title: 'Parents', body: 'b', category: 'general', audience: 'role', target_role: 'parent' })
  row('announcements', {
    title: 'Other class',
    body: 'b',
    category: 'general',
    audience: 'class',
    class_id: s.otherClassId,
  })
  const guardian = row('guardians', { full_name: 'G' })
  row('student_guardians', { student_id: other, guardian_id: guardian, relationship: 'uncle' })
  row('timetable_slots', {
    class_id: s.classId,
    teacher_id: s.teacherId,
    day_of_week: 1,
    start_time: '08:00:00',
    end_time: '09:00:00',
  })
  row('timetable_slots', {
    class_id: s.otherClassId,
    teacher_id: s.otherTeacherId,
    day_of_week: 1,
    start_time: '08:00:00',
    end_time: '09:00:00',
  })
  row('messages', { sender_id: s.admin.id, recipient_id: s.teacher.id, body: 'to teacher' })
  row('messages', { sender_id: s.admin.id, recipient_id: null, thread_type: 'talvo_support', body: 'help' })
  row('student_invites', {
    student_id: other,
    invite_code: randomUUID().slice(0, 8),
    kind: 'parent',
    created_by: s.admin.id,
    expires_at: '2030-01-01T00:00:00.000000+00:00',
  })
  row('teacher_invites', {
    teacher_id: s.otherTeacherId,
    invite_code: randomUUID().slice(0, 8),
    created_by: s.admin.id,
    expires_at: '2030-01-01T00:00:00.000000+00:00',
  })
  row('library_resources', { title: 'Book', file_url: `${s.id}/book.pdf`, uploaded_by: s.admin.id })
  row('audit_log', { actor_id: s.admin.id, action: 'update', table_name: 'students', summary: 'changed' })
}

before(async () => {
  backend = await startBackend()
  a = await createSchool(backend, 'alpha')
  b = await createSchool(backend, 'beta')
  seedEverything(a)
  seedEverything(b)
  insertRow(backend, 'marketing_leads', { kind: 'demo', email: 'lead@example.org' })
})
after(async () => {
  await backend?.stop()
})

const roles = (s: School): Array<[string, Account]> => [
  ['admin', s.admin],
  ['teacher', s.teacher],
  ['parent', s.parent],
  ['student', s.student],
]
const rows = async (account: Account, table: string, select = '*') => {
  const r = await account.client.from(table).select(select)
  assert.equal(r.error, null, `${table}: ${JSON.stringify(r.error)}`)
  return r.data as any[]
}
const idsOf = (list: any[]) => new Set(list.map((r) => r.id))

describe('reads', () => {
  test('no role of one school reads any row of the other', async () => {
    for (const [here, there] of [
      [a, b],
      [b, a],
    ] as const) {
      const foreignProfiles = new Set([there.admin.id, there.teacher.id, there.parent.id, there.student.id])
      for (const [role, account] of roles(here)) {
        for (const table of tables) {
          for (const r of await rows(account, table)) {
            const owner = table === 'schools' ? r.id : r.school_id
            assert.notEqual(owner, there.id, `${role} of ${here.id} read ${table} of the other school`)
            if (table === 'profiles') assert.ok(!foreignProfiles.has(r.id))
          }
        }
        const direct = await account.client.from('students').select('id').eq('id', there.childId)
        assert.deepEqual(direct.data, [], `${role} reads a foreign student by id`)
        const embedded = await account.client.from('enrollments').select('students(id)').eq('student_id', there.childId)
        assert.deepEqual(embedded.data, [])
      }
    }
  })

  test('administrators read everything of their school', async () => {
    for (const table of tables.filter((t) => t !== 'marketing_leads'))
      assert.ok((await rows(a.admin, table)).length > 0, `admin reads ${table}`)
    assert.deepEqual(await rows(a.admin, 'marketing_leads'), [])
  })

  test("teachers read their own classes, their classes' attendance and their own timetable", async () => {
    assert.deepEqual([...idsOf(await rows(a.teacher, 'classes'))], [a.classId])
    assert.ok((await rows(a.teacher, 'attendance')).every((r) => r.class_id === a.classId))
    const slots = await rows(a.teacher, 'timetable_slots')
    assert.ok(slots.length > 0 && slots.every((r) => r.teacher_id === a.teacherId))
    for (const table of [
      'payments',
      'student_fees',
      'invoices',
      'guardians',
      'student_guardians',
      'student_invites',
      'teacher_invites',
      'audit_log',
    ])
      assert.deepEqual(await rows(a.teacher, table), [], `teacher reads ${table}`)
    const notices = (await rows(a.teacher, 'announcements')).map((n) => n.title).sort()
    assert.deepEqual(notices, ['All', 'Staff'])
  })

  test('parents and students read their own child and no other', async () => {
    for (const account of [a.parent, a.student]) {
      const students = await rows(account, 'students')
      assert.deepEqual(
        students.map((s) => s.id),
        [a.childId],
      )
      assert.equal(students[0].email, 'ada@alpha.example')
      for (const table of ['attendance', 'payments', 'student_fees', 'invoices', 'report_remarks'])
        assert.ok(
          (await rows(account, table)).every((r) => r.student_id === a.childId),
          `${table} of another child`,
        )
      assert.equal((await rows(account, 'invoice_items')).length, 1)
      // Other children's marks stay hidden; rank and honour roll come from procedures.
      assert.deepEqual(
        (await rows(account, 'marks')).map((m) => m.student_id),
        [a.childId],
      )
      assert.equal((await rows(account, 'enrollments')).length, 2)
      for (const table of ['guardians', 'student_guardians', 'student_invites', 'teacher_invites', 'audit_log'])
        assert.deepEqual(await rows(account, table), [], `${table}`)
    }
    assert.deepEqual(
      (await rows(a.parent, 'guardian_links')).map((l) => l.student_id),
      [a.childId],
    )
    assert.deepEqual(await rows(a.student, 'guardian_links'), [])
    assert.deepEqual((await rows(a.parent, 'announcements')).map((n) => n.title).sort(), ['All', 'Parents'])
    assert.deepEqual((await rows(a.student, 'announcements')).map((n) => n.title).sort(), ['All'])
    const profiles = await rows(a.parent, 'profiles')
    assert.ok(!profiles.some((p) => p.id === a.student.id), 'parents do not read other family accounts')
  })

  test('messages are read by their participants; support threads by administrators and platform staff', async () => {
    assert.equal((await rows(a.teacher, 'messages')).length, 1)
    assert.deepEqual(await rows(a.parent, 'messages'), [])
    assert.equal((await rows(a.admin, 'messages')).length, 2)
    const staff = await createAccount(backend, 'staff')
    execFileSync(backendBinary, ['staff', 'add', staff.email, '--data', backend.dataDir])
    const support = await rows(staff, 'messages')
    assert.deepEqual(
      support.map((m) => m.body),
      ['help', 'help'],
    )
    assert.equal((await rows(staff, 'marketing_leads')).length, 1)
  })
})

describe('writes', () => {
  const refused = (r: { error: any }, what: string) => {
    assert.ok(r.error, `${what} was accepted`)
    assert.equal(r.error.code, '42501', `${what}: ${JSON.stringify(r.error)}`)
  }

  test('no role writes rows of the other school, or rows of its own that point into it', async () => {
    for (const [role, account] of roles(a)) {
      refused(
        await account.client.from('guardians').insert({ school_id: b.id, full_name: 'X' }),
        `${role} insert into b`,
      )
      refused(
        await account.client.from('attendance').insert({
          school_id: a.id,
          student_id: b.childId,
          class_id: a.classId,
          date: '2026-02-01',
          status: 'present',
        }),
        `${role} attendance for b's student`,
      )
      const upd = await account.client.from('students').update({ first_name: 'Hacked' }).eq('id', b.childId).select()
      assert.deepEqual(upd.data ?? [], [], `${role} updated b's student`)
      await account.client.from('students').delete().eq('id', b.childId)
      await account.client.from('schools').update({ name: 'Hacked' }).eq('id', b.id)
    }
    // An upsert whose key meets another school's row is refused, not merged into it.
    const key = (await rows(b.admin, 'attendance'))[0]
    refused(
      await a.admin.client
        .from('attendance')
        .upsert(
          { ...key, id: randomUUID(), school_id: a.id, status: 'absent' },
          { onConflict: 'student_id,class_id,date' },
        ),
      'upsert onto b',
    )
    refused(
      await a.admin.client
        .from('students')
        .upsert({ id: b.childId, school_id: a.id, first_name: 'X', last_name: 'Y', status: 'active' }),
      'upsert by id onto b',
    )
    const still = await b.admin.client.from('students').select('first_name').eq('id', b.childId).single()
    assert.equal(still.data!.first_name, 'Ada')
    const school = await b.admin.client.from('schools').select('name').eq('id', b.id).single()
    assert.equal(school.data!.name, 'beta')
    assert.equal((await rows(b.admin, 'attendance'))[0].status, 'present')
  })

  test('each role writes only what it may', async () => {
    refused(
      await a.teacher.client
        .from('payments')
        .insert({ school_id: a.id, student_id: a.childId, amount: 1, method: 'cash' }),
      'teacher payment',
    )
    refused(
      await a.teacher.client
        .from('students')
        .insert({ school_id: a.id, first_name: 'X', last_name: 'Y', status: 'active' }),
      'teacher student',
    )
    refused(
      await a.parent.client
        .from('attendance')
        .insert({ school_id: a.id, student_id: a.childId, class_id: a.classId, date: '2026-02-02', status: 'present' }),
      'parent attendance',
    )
    refused(
      await a.student.client.from('marks').insert({ school_id: a.id, student_id: a.childId, score: 20 }),
      'student mark',
    )
    const parentEdit = await a.parent.client.from('students').update({ first_name: 'Changed' }).eq('id', a.childId)
    refused(parentEdit, 'parent edits a student')

    const mine = {
      school_id: a.id,
      student_id: a.childId,
      class_id: a.classId,
      date: '2026-02-03',
      status: 'present',
      marked_by: a.teacher.id,
    }
    assert.equal(
      (await a.teacher.client.from('attendance').upsert(mine, { onConflict: 'student_id,class_id,date' })).error,
      null,
    )
    refused(
      await a.teacher.client.from('attendance').insert({ ...mine, class_id: a.otherClassId }),
      'teacher attendance of another class',
    )
    const perTerm = {
      school_id: a.id,
      student_id: a.childId,
      class_id: a.classId,
      subject_id: a.subjectId,
      term_id: a.termId,
      score: 15,
      max_score: 20,
      recorded_by: a.teacher.id,
    }
    assert.equal((await a.teacher.client.from('marks').insert(perTerm)).error, null)
    refused(
      await a.teacher.client.from('marks').insert({ ...perTerm, class_id: a.otherClassId }),
      'teacher marks of another class',
    )
  })

  test('actor columns must name the caller; backend-only rows are never written', async () => {
    refused(
      await a.teacher.client.from('attendance').insert({
        school_id: a.id,
        student_id: a.childId,
        class_id: a.classId,
        date: '2026-02-04',
        status: 'present',
        marked_by: a.admin.id,
      }),
      'marked_by someone else',
    )
    refused(
      await a.admin.client
        .from('announcements')
        .insert({ school_id: a.id, title: 't', body: 'b', created_by: a.teacher.id }),
      'created_by someone else',
    )
    refused(
      await a.parent.client
        .from('messages')
        .insert({ school_id: a.id, sender_id: a.admin.id, recipient_id: a.teacher.id, body: 'forged' }),
      'sender_id someone else',
    )
    refused(
      await a.admin.client
        .from('guardian_links')
        .insert({ school_id: a.id, parent_profile_id: a.admin.id, student_id: a.childId }),
      'guardian link',
    )
    refused(
      await a.admin.client.from('audit_log').insert({ school_id: a.id, action: 'insert', table_name: 'x' }),
      'audit row',
    )
    refused(
      await a.admin.client.from('profiles').insert({ id: randomUUID(), role: 'admin', school_id: a.id }),
      'profile',
    )
    refused(await a.admin.client.from('profiles').update({ role: 'admin' }).eq('id', a.parent.id), 'role change')
    refused(
      await a.admin.client
        .from('students')
        .insert({ school_id: a.id, first_name: 'X', last_name: 'Y', status: 'active', profile_id: a.parent.id }),
      'profile link',
    )
    refused(
      await a.admin.client.from('student_invites').update({ used_at: '2026-01-01T00:00:00Z' }).eq('school_id', a.id),
      'used_at',
    )
    const msg = (await rows(a.teacher, 'messages'))[0]
    refused(await a.teacher.client.from('messages').update({ body: 'rewritten' }).eq('id', msg.id), 'message body edit')
    assert.equal(
      (await a.teacher.client.from('messages').update({ read_at: new Date().toISOString() }).eq('id', msg.id)).error,
      null,
    )
  })

  test('a caller without a profile reads and writes nothing', async () => {
    const loner = await createAccount(backend, 'loner')
    for (const table of tables.filter((t) => t !== 'profiles')) assert.deepEqual(await rows(loner, table), [], table)
    refused(await loner.client.from('guardians').insert({ school_id: a.id, full_name: 'X' }), 'profile-less insert')
  })
})
