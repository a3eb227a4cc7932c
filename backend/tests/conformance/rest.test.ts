// The table interface as supabase-js uses it: every query form the client sends.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { randomUUID } from 'node:crypto'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'
import { MIRRORED_TABLES } from '../../../client/data/store/mirror-schema.ts'

let backend: Backend
let s: School

before(async () => {
  backend = await startBackend()
  s = await createSchool(backend, 'north')
})
after(async () => {
  await backend?.stop()
})

const ok = <T>(r: { data: T; error: unknown }): T => {
  assert.equal(r.error, null, JSON.stringify(r.error))
  return r.data
}

describe('reads', () => {
  test('profile with its school embedded, at most one row', async () => {
    const db = s.admin.client
    const row = ok(
      await db
        .from('profiles')
        .select('id, full_name, email, role, school_id, schools(id, name)')
        .eq('id', s.admin.id)
        .maybeSingle(),
    )
    assert.deepEqual(row, {
      id: s.admin.id,
      full_name: 'north admin',
      email: s.admin.email,
      role: 'admin',
      school_id: s.id,
      schools: { id: s.id, name: 'north' },
    })
    const none = await db.from('profiles').select('id').eq('id', randomUUID()).maybeSingle()
    assert.equal(none.error, null)
    assert.equal(none.data, null)
  })

  test('embedded rows: one, many, nested four levels, star inside an embed, embed-only lists', async () => {
    const db = s.admin.client
    const classes = ok(await db.from('classes').select('*, teachers(id, full_name)').order('name'))
    assert.deepEqual(
      classes.map((c: any) => [c.name, c.teachers?.full_name]),
      [
        ['north Form 1', 'north Teacher'],
        ['north Form 2', 'north Other Teacher'],
      ],
    )
    assert.ok('updated_at' in classes[0] && 'room' in classes[0])

    const roster = ok(await db.from('enrollments').select('id, students(*)').eq('class_id', s.classId))
    assert.equal(roster.length, 2)
    assert.ok(roster.every((r: any) => r.students.school_id === s.id))

    const mine = ok(
      await db.from('enrollments').select('id, classes(*, teachers(id, full_name))').eq('student_id', s.childId),
    )
    assert.equal(mine[0].classes.teachers.full_name, 'north Teacher')

    const contacts = ok(
      await db
        .from('classes')
        .select(
          'name, enrollments(students(first_name, last_name, guardian_links(parent_profile_id, profiles(full_name))))',
        )
        .eq('teacher_id', s.teacherId),
    )
    const ada = contacts[0].enrollments.map((e: any) => e.students).find((st: any) => st.first_name === 'Ada')
    assert.deepEqual(ada.guardian_links, [{ parent_profile_id: s.parent.id, profiles: { full_name: 'north parent' } }])

    const parentContacts = ok(
      await s.parent.client
        .from('guardian_links')
        .select('students(enrollments(classes(name, teacher_id, teachers(profile_id, full_name, subject))))')
        .eq('parent_profile_id', s.parent.id),
    )
    assert.deepEqual(parentContacts, [
      {
        students: {
          enrollments: [
            {
              classes: {
                name: 'north Form 1',
                teacher_id: s.teacherId,
                teachers: { profile_id: s.teacher.id, full_name: 'north Teacher', subject: null },
              },
            },
          ],
        },
      },
    ])

    const emptyMany = ok(await db.from('classes').select('name, enrollments(id)').eq('id', s.otherClassId).single())
    assert.deepEqual(emptyMany, { name: 'north Form 2', enrollments: [] })
  })

  test('aliases, and unknown relations or columns are refused', async () => {
    const db = s.admin.client
    const rows = ok(await db.from('classes').select('label:name, homeroom:teachers(who:full_name)').eq('id', s.classId))
    assert.deepEqual(rows, [{ label: 'north Form 1', homeroom: { who: 'north Teacher' } }])
    const noRel = await db.from('classes').select('name, payments(id)')
    assert.equal(noRel.error?.code, 'PGRST200')
    assert.equal(noRel.status, 400)
    const noCol = await db.from('classes').select('nope')
    assert.equal(noCol.error?.code, '42703')
    const noTable = await db.from('nope').select('*')
    assert.equal(noTable.error?.code, 'PGRST205')
    assert.equal(noTable.status, 404)
  })

  test('filters: eq, neq, gt, gte, lt, lte, like, ilike, in, is, not, or with nested and', async () => {
    const db = s.admin.client
    for (const [score, i] of [
      [4, 1],
      [12, 2],
      [null, 3],
      [18, 4],
    ] as const)
      insertRow(backend, 'grade_bands', {
        school_id: s.id,
        grade: `G${i}`,
        min_score: score ?? 0,
        max_score: 20,
        remark: score === null ? null : `Remark ${i}`,
      })
    const grades = async (q: any) =>
      ok<any[]>(await q)
        .map((r) => r.grade)
        .sort()
    const base = () => db.from('grade_bands').select('grade')
    assert.deepEqual(await grades(base().eq('min_score', 12)), ['G2'])
    assert.deepEqual(await grades(base().neq('grade', 'G1')), ['G2', 'G3', 'G4'])
    assert.deepEqual(await grades(base().gt('min_score', 4)), ['G2', 'G4'])
    assert.deepEqual(await grades(base().gte('min_score', 4)), ['G1', 'G2', 'G4'])
    assert.deepEqual(await grades(base().lt('min_score', 12)), ['G1', 'G3'])
    assert.deepEqual(await grades(base().lte('min_score', 12)), ['G1', 'G2', 'G3'])
    assert.deepEqual(await grades(base().like('remark', 'Remark _')), ['G1', 'G2', 'G4'])
    assert.deepEqual(await grades(base().like('remark', 'remark%')), [])
    assert.deepEqual(await grades(base().ilike('remark', 'remark%')), ['G1', 'G2', 'G4'])
    assert.deepEqual(await grades(base().in('grade', ['G1', 'G4', 'x,y'])), ['G1', 'G4'])
    assert.deepEqual(await grades(base().is('remark', null)), ['G3'])
    assert.deepEqual(await grades(base().not('remark', 'is', null)), ['G1', 'G2', 'G4'])
    assert.deepEqual(await grades(base().or('grade.eq.G1,and(min_score.gt.10,remark.eq.Remark 4)')), ['G1', 'G4'])
    assert.deepEqual(await grades(base().or('grade.eq.G2,not.and(min_score.lt.15,grade.neq.G3)')), ['G2', 'G3', 'G4'])
    const current = ok(await db.from('terms').select('name, is_current').eq('is_current', true))
    assert.deepEqual(current, [{ name: 'Term 1', is_current: true }])
  })

  test('malformed filters and wrong types are refused with PostgREST errors', async () => {
    const db = s.admin.client
    const cases: Array<[any, string]> = [
      [db.from('grade_bands').select('grade').eq('min_score', 'abc'), '22P02'],
      [db.from('classes').select('id').eq('id', 'not-a-uuid'), '22P02'],
      [db.from('grade_bands').select('grade').filter('grade', 'xx', 'a'), 'PGRST100'],
      [db.from('grade_bands').select('grade').or('grade.eq.G1,(broken'), 'PGRST100'],
      [db.from('grade_bands').select('grade,("x'), 'PGRST100'],
      [db.from('grade_bands').select('grade').eq('nope', 'x'), '42703'],
      [db.from('grade_bands').select('grade').order('nope'), '42703'],
      [db.from('grade_bands').select('grade; DROP TABLE students'), 'PGRST100'],
    ]
    for (const [query, code] of cases) {
      const r = await query
      assert.equal(r.error?.code, code, JSON.stringify(r.error))
      assert.equal(r.status, 400)
    }
    assert.ok(ok(await db.from('students').select('id')).length >= 2, 'students table survived')
  })

  test('ordering with PostgreSQL null placement and multiple columns', async () => {
    const db = s.admin.client
    const asc = ok<any[]>(await db.from('grade_bands').select('remark').order('remark'))
    assert.equal(asc.at(-1).remark, null)
    const desc = ok<any[]>(await db.from('grade_bands').select('remark').order('remark', { ascending: false }))
    assert.equal(desc[0].remark, null)
    const nullsLast = ok<any[]>(
      await db.from('grade_bands').select('remark').order('remark', { ascending: false, nullsFirst: false }),
    )
    assert.equal(nullsLast.at(-1).remark, null)
    const nullsFirst = ok<any[]>(await db.from('grade_bands').select('remark').order('remark', { nullsFirst: true }))
    assert.equal(nullsFirst[0].remark, null)

    const slot = (day: number, start: string) => ({
      school_id: s.id,
      class_id: s.classId,
      day_of_week: day,
      start_time: start,
      end_time: '23:00',
    })
    ok(await db.from('timetable_slots').insert([slot(2, '09:00'), slot(1, '10:00'), slot(1, '08:30')]))
    const SLOT_SELECT =
      'id, school_id, class_id, subject_id, teacher_id, term_id, day_of_week, start_time, end_time, room, classes(id, name), subjects(id, name), teachers(id, full_name)'
    const slots = ok<any[]>(
      await db.from('timetable_slots').select(SLOT_SELECT).order('day_of_week').order('start_time'),
    )
    assert.deepEqual(
      slots.map((x) => [x.day_of_week, x.start_time]),
      [
        [1, '08:30:00'],
        [1, '10:00:00'],
        [2, '09:00:00'],
      ],
    )
    assert.equal(slots[0].classes.name, 'north Form 1')
    assert.equal(slots[0].subjects, null)
  })

  test('paging without an order is stable, limit applies, and no rows are silently capped', async () => {
    const db = s.admin.client
    const rows = Array.from({ length: 2100 }, (_, i) => ({ id: randomUUID(), school_id: s.id, full_name: `G ${i}` }))
    // One write carries at most 1,000 records.
    for (let from = 0; from < rows.length; from += 1000)
      ok(await db.from('guardians').insert(rows.slice(from, from + 1000)))
    const seen: string[] = []
    for (let from = 0; ; from += 1000) {
      const page = ok<any[]>(
        await db
          .from('guardians')
          .select('*')
          .eq('school_id', s.id)
          .range(from, from + 999),
      )
      seen.push(...page.map((r) => r.id))
      if (page.length < 1000) break
    }
    assert.equal(seen.length, 2100)
    assert.equal(new Set(seen).size, 2100)
    const all = ok<any[]>(await db.from('guardians').select('id'))
    assert.equal(all.length, 2100)
    const limited = ok<any[]>(await db.from('guardians').select('id').limit(200))
    assert.equal(limited.length, 200)
  })

  test('exact counts, Content-Range and the Range header', async () => {
    const db = s.admin.client
    const head = await db.from('guardians').select('*', { count: 'exact', head: true })
    assert.equal(head.error, null)
    assert.equal(head.count, 2100)
    const res = await fetch(`${backend.url}/rest/v1/subjects?select=id&name=eq.none`, {
      headers: {
        apikey: backend.anonKey,
        authorization: `Bearer ${(await s.admin.client.auth.getSession()).data.session!.access_token}`,
      },
    })
    assert.equal(res.headers.get('content-range'), '*/0')
    const token = (await s.admin.client.auth.getSession()).data.session!.access_token
    const ranged = await fetch(`${backend.url}/rest/v1/guardians?select=id&offset=10&limit=10`, {
      headers: { apikey: backend.anonKey, authorization: `Bearer ${token}`, prefer: 'count=exact' },
    })
    assert.equal(ranged.headers.get('content-range'), '10-19/2100')
    assert.equal((await ranged.json()).length, 10)
    const byHeader = await fetch(`${backend.url}/rest/v1/guardians?select=id`, {
      headers: { apikey: backend.anonKey, authorization: `Bearer ${token}`, range: '5-7', 'range-unit': 'items' },
    })
    assert.equal(byHeader.headers.get('content-range'), '5-7/*')
    assert.equal((await byHeader.json()).length, 3)
  })

  test('single-object reads answer 406 PGRST116 with the row count', async () => {
    const db = s.admin.client
    const none = await db.from('classes').select('*').eq('id', randomUUID()).single()
    assert.equal(none.status, 406)
    assert.equal(none.error?.code, 'PGRST116')
    assert.match(none.error!.details, /0 rows/)
    const many = await db.from('classes').select('*').single()
    assert.equal(many.error?.code, 'PGRST116')
  })
})

describe('writes', () => {
  test('insert one row returning its id; values keep their JSON types', async () => {
    const db = s.admin.client
    const id = randomUUID()
    const row = ok(
      await db
        .from('students')
        .insert({ id, school_id: s.id, first_name: 'Cy', last_name: 'North', status: 'active' })
        .select('id')
        .single(),
    )
    assert.deepEqual(row, { id })
    const stored = ok<any>(await db.from('students').select('*').eq('id', id).single())
    assert.match(stored.created_at, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}\+00:00$/)
    assert.ok(stored.verification_code.length >= 10, 'the backend issues a verification code')
    const cls = ok<any>(
      await db
        .from('classes')
        .insert({ school_id: s.id, name: 'Typed', day_of_week: 3, start_time: '08:00' })
        .select()
        .single(),
    )
    assert.equal(cls.day_of_week, 3)
    assert.equal(cls.start_time, '08:00:00')
    const year = ok<any>(
      await db.from('academic_years').insert({ school_id: s.id, name: '2027' }).select('is_current').single(),
    )
    assert.equal(year.is_current, false)
    const notice = ok<any>(
      await db
        .from('announcements')
        .insert({
          school_id: s.id,
          title: 'T',
          body: 'B',
          category: 'general',
          audience: 'school',
          created_by: s.admin.id,
        })
        .select()
        .single(),
    )
    assert.ok(notice.published_at, 'published_at is given on create')
  })

  test('bulk insert with ?columns= and minimal return', async () => {
    const db = s.admin.client
    const rows = [
      { id: randomUUID(), school_id: s.id, first_name: 'D1', last_name: 'Bulk', status: 'active', email: 'd1@x' },
      { id: randomUUID(), school_id: s.id, first_name: 'D2', last_name: 'Bulk', status: 'active' },
    ]
    const r = await db.from('students').insert(rows)
    assert.equal(r.error, null)
    assert.equal(r.status, 201)
    assert.equal(r.data, null)
    const stored = ok<any[]>(
      await db.from('students').select('first_name, email').eq('last_name', 'Bulk').order('first_name'),
    )
    assert.deepEqual(stored, [
      { first_name: 'D1', email: 'd1@x' },
      { first_name: 'D2', email: null },
    ])
  })

  test('duplicate keys, missing references and bad columns are refused and change nothing', async () => {
    const db = s.admin.client
    const dup = await db
      .from('students')
      .insert({ id: s.childId, school_id: s.id, first_name: 'X', last_name: 'Y', status: 'active' })
    assert.equal(dup.status, 409)
    assert.equal(dup.error?.code, '23505')
    const fk = await db
      .from('enrollments')
      .insert({ id: randomUUID(), school_id: s.id, student_id: randomUUID(), class_id: s.classId })
    assert.equal(fk.status, 409)
    assert.equal(fk.error?.code, '23503')
    const badCol = await db.from('students').insert({ school_id: s.id, first_name: 'X', last_name: 'Y', shoe_size: 4 })
    assert.equal(badCol.error?.code, 'PGRST204')
    const badType = await db.from('classes').insert({ school_id: s.id, name: 'X', day_of_week: 'Monday' })
    assert.equal(badType.error?.code, '22P02')
    const notNull = await db.from('students').insert({ school_id: s.id, first_name: 'X', status: 'active' })
    assert.equal(notNull.error?.code, '23502')
    // One bad row in a batch rolls back the whole batch.
    const batch = await db.from('students').insert([
      { id: randomUUID(), school_id: s.id, first_name: 'OK', last_name: 'Batch', status: 'active' },
      { id: s.childId, school_id: s.id, first_name: 'Dup', last_name: 'Batch', status: 'active' },
    ])
    assert.equal(batch.error?.code, '23505')
    assert.deepEqual(ok(await db.from('students').select('id').eq('last_name', 'Batch')), [])
  })

  test('attendance upsert merges on student, class and date, keeping the stored id and unsent columns', async () => {
    const t = s.teacher.client
    const first = {
      id: randomUUID(),
      school_id: s.id,
      student_id: s.childId,
      class_id: s.classId,
      term_id: s.termId,
      date: '2026-03-02',
      status: 'present',
      marked_by: s.teacher.id,
    }
    ok(await t.from('attendance').upsert([first], { onConflict: 'student_id,class_id,date' }))
    const register = [
      {
        id: randomUUID(),
        school_id: s.id,
        student_id: s.childId,
        class_id: s.classId,
        date: '2026-03-02',
        status: 'late',
      },
      {
        id: randomUUID(),
        school_id: s.id,
        student_id: s.otherChildId,
        class_id: s.classId,
        date: '2026-03-02',
        status: 'absent',
      },
    ]
    ok(await s.admin.client.from('attendance').upsert(register, { onConflict: 'student_id,class_id,date' }))
    const rows = ok<any[]>(
      await s.admin.client
        .from('attendance')
        .select('*')
        .eq('class_id', s.classId)
        .eq('date', '2026-03-02')
        .order('status'),
    )
    assert.equal(rows.length, 2)
    const ada = rows.find((r) => r.student_id === s.childId)
    assert.equal(ada.id, first.id)
    assert.equal(ada.status, 'late')
    assert.equal(ada.term_id, s.termId)
    assert.equal(ada.marked_by, s.teacher.id)
    const plainDuplicate = await s.admin.client.from('attendance').insert({ ...register[1], id: randomUUID() })
    assert.equal(plainDuplicate.error?.code, '23505')
    const wrongTarget = await s.admin.client.from('attendance').upsert(register, { onConflict: 'student_id,date' })
    assert.equal(wrongTarget.error?.code, '42P10')
  })

  test('marks upsert on both unique keys; report remarks; billing ignores duplicates without ids', async () => {
    const db = s.admin.client
    const csId = insertRow(backend, 'class_subjects', {
      school_id: s.id,
      class_id: s.classId,
      subject_id: s.subjectId,
      coefficient: 2,
    })
    const asmId = ok<any>(
      await db
        .from('assessments')
        .insert({ school_id: s.id, class_subject_id: csId, name: 'Quiz', kind: 'test', max_score: 20, weight: 1 })
        .select('id')
        .single(),
    ).id
    const mark = (score: number) => ({
      id: randomUUID(),
      school_id: s.id,
      assessment_id: asmId,
      student_id: s.childId,
      score,
    })
    ok(await db.from('marks').upsert([mark(11)], { onConflict: 'assessment_id,student_id' }))
    ok(await db.from('marks').upsert([mark(15)], { onConflict: 'assessment_id,student_id' }))
    const typeId = insertRow(backend, 'assessment_types', { school_id: s.id, name: 'Exam', weight: 60 })
    const perTerm = (score: number) => ({
      id: randomUUID(),
      school_id: s.id,
      student_id: s.childId,
      class_id: s.classId,
      subject_id: s.subjectId,
      term_id: s.termId,
      assessment_type_id: typeId,
      score,
      max_score: 20,
      recorded_by: s.admin.id,
    })
    ok(await db.from('marks').upsert([perTerm(9)], { onConflict: 'student_id,subject_id,term_id,assessment_type_id' }))
    ok(await db.from('marks').upsert([perTerm(13)], { onConflict: 'student_id,subject_id,term_id,assessment_type_id' }))
    const marks = ok<any[]>(await db.from('marks').select('score').eq('student_id', s.childId).order('score'))
    assert.deepEqual(
      marks.map((m) => m.score),
      [13, 15],
    )

    const remark = (text: string) => ({
      id: randomUUID(),
      school_id: s.id,
      student_id: s.childId,
      term_id: s.termId,
      teacher_remark: text,
      principal_remark: null,
    })
    ok(await db.from('report_remarks').upsert(remark('Good'), { onConflict: 'student_id,term_id' }))
    ok(await db.from('report_remarks').upsert(remark('Better'), { onConflict: 'student_id,term_id' }))
    assert.deepEqual(ok(await db.from('report_remarks').select('teacher_remark').eq('student_id', s.childId)), [
      { teacher_remark: 'Better' },
    ])

    const feeId = insertRow(backend, 'fee_items', {
      school_id: s.id,
      name: 'Tuition',
      category: 'tuition',
      amount: 100,
    })
    const charge = (amount: number) => ({
      school_id: s.id,
      student_id: s.childId,
      fee_item_id: feeId,
      term_id: s.termId,
      description: 'Tuition',
      amount_due: amount,
    })
    ok(
      await db
        .from('student_fees')
        .upsert([charge(100)], { onConflict: 'student_id,fee_item_id,term_id', ignoreDuplicates: true }),
    )
    ok(
      await db.from('student_fees').upsert([charge(999), { ...charge(50), student_id: s.otherChildId }], {
        onConflict: 'student_id,fee_item_id,term_id',
        ignoreDuplicates: true,
      }),
    )
    const fees = ok<any[]>(
      await db
        .from('student_fees')
        .select('student_id, amount_due, fee_items(name, category)')
        .eq('term_id', s.termId)
        .order('amount_due'),
    )
    assert.deepEqual(
      fees.map((f) => f.amount_due),
      [50, 100],
    )
    assert.deepEqual(fees[0].fee_items, { name: 'Tuition', category: 'tuition' })
  })

  test('updates change updated_at every time; a whole-row push with backend-only columns unchanged is accepted', async () => {
    const db = s.admin.client
    const before = ok<any>(await db.from('students').select('*').eq('id', s.childId).single())
    const pushed = ok<any>(
      await db
        .from('students')
        .update({ ...before, grade_level: 'Grade 2' })
        .eq('id', s.childId)
        .select()
        .single(),
    )
    assert.equal(pushed.grade_level, 'Grade 2')
    assert.equal(pushed.id, before.id)
    assert.equal(pushed.profile_id, before.profile_id)
    assert.equal(pushed.created_at, before.created_at)
    assert.ok(pushed.updated_at > before.updated_at)
    const again = ok<any>(
      await db
        .from('students')
        .update({ ...pushed })
        .eq('id', s.childId)
        .select()
        .single(),
    )
    assert.ok(again.updated_at > pushed.updated_at, 'every update moves the version, even within one millisecond')

    const changed = await db.from('students').update({ profile_id: s.parent.id }).eq('id', s.childId)
    assert.equal(changed.error?.code, '42501')
    const code = await db.from('students').update({ verification_code: 'GUESSABLE' }).eq('id', s.childId)
    assert.equal(code.error?.code, '42501')
    const profile = ok<any>(await db.from('profiles').select('*').eq('id', s.admin.id).single())
    ok(await db.from('profiles').update(profile).eq('id', s.admin.id))
    const escalate = await db.from('profiles').update({ role: 'admin', school_id: s.id }).eq('id', s.teacher.id)
    assert.equal(escalate.error?.code, '42501')
    const after = ok<any>(
      await db.from('students').select('profile_id, verification_code').eq('id', s.childId).single(),
    )
    assert.equal(after.profile_id, before.profile_id)
    assert.equal(after.verification_code, before.verification_code)
  })

  test('update by filter and delete by id; deleting a missing row succeeds', async () => {
    const db = s.admin.client
    const teacher = s.teacher.client
    ok(
      await s.parent.client
        .from('messages')
        .insert({ school_id: s.id, sender_id: s.parent.id, recipient_id: s.teacher.id, body: 'Hello' }),
    )
    ok(
      await s.parent.client
        .from('messages')
        .insert({ school_id: s.id, sender_id: s.parent.id, recipient_id: s.teacher.id, body: 'Again' }),
    )
    const unread = await teacher
      .from('messages')
      .select('*', { count: 'exact', head: true })
      .eq('recipient_id', s.teacher.id)
      .is('read_at', null)
    assert.equal(unread.count, 2)
    ok(
      await teacher
        .from('messages')
        .update({ read_at: new Date().toISOString() })
        .eq('recipient_id', s.teacher.id)
        .is('read_at', null)
        .eq('sender_id', s.parent.id),
    )
    const after = await teacher
      .from('messages')
      .select('*', { count: 'exact', head: true })
      .eq('recipient_id', s.teacher.id)
      .is('read_at', null)
    assert.equal(after.count, 0)
    const thread = ok<any[]>(
      await teacher
        .from('messages')
        .select('*')
        .or(
          `and(sender_id.eq.${s.teacher.id},recipient_id.eq.${s.parent.id}),and(sender_id.eq.${s.parent.id},recipient_id.eq.${s.teacher.id})`,
        )
        .order('created_at'),
    )
    assert.deepEqual(
      thread.map((m) => m.body),
      ['Hello', 'Again'],
    )

    const id = randomUUID()
    ok(await db.from('guardians').insert({ id, school_id: s.id, full_name: 'Temp' }))
    const gone = await db.from('guardians').delete().eq('id', id)
    assert.equal(gone.error, null)
    assert.equal(gone.status, 204)
    const missing = await db.from('guardians').delete().eq('id', id)
    assert.equal(missing.error, null)
  })

  test('deleting a subject removes its class subjects', async () => {
    const db = s.admin.client
    const subjectId = randomUUID()
    ok(await db.from('subjects').insert({ id: subjectId, school_id: s.id, name: 'Art', coefficient: 1 }))
    ok(
      await db
        .from('class_subjects')
        .insert({ school_id: s.id, class_id: s.classId, subject_id: subjectId, coefficient: 1 }),
    )
    ok(await db.from('subjects').delete().eq('id', subjectId))
    assert.deepEqual(ok(await db.from('class_subjects').select('id').eq('subject_id', subjectId)), [])
  })
})

describe('desktop sync', () => {
  // Exactly the kinds the desktop app mirrors, so a kind added there is checked here.
  const mirrored = MIRRORED_TABLES

  test('every mirrored kind pulls by school in pages and carries a version', async () => {
    for (const kind of mirrored) {
      const { data, error } = await s.admin.client
        .from(kind)
        .select('*')
        .eq(kind === 'schools' ? 'id' : 'school_id', s.id)
        .range(0, 999)
      assert.equal(error, null, `${kind}: ${JSON.stringify(error)}`)
      for (const row of data!) assert.ok(row.updated_at, `${kind} rows carry updated_at`)
    }
  })

  test('push: version check, whole-row update, insert with the stored row back, delete of a missing row', async () => {
    const db = s.admin.client
    const base = ok<any>(await db.from('classes').select('*').eq('id', s.classId).maybeSingle())
    const pushed = ok<any>(
      await db
        .from('classes')
        .update({ ...base, room: 'A1' })
        .eq('id', s.classId)
        .select()
        .maybeSingle(),
    )
    assert.equal(pushed.room, 'A1')
    const current = ok<any>(await db.from('classes').select('*').eq('id', s.classId).maybeSingle())
    assert.equal(current.updated_at, pushed.updated_at, 'a version reads back as the same text')
    assert.notEqual(current.updated_at, base.updated_at, 'the stale base version no longer matches')
    const since = ok<any[]>(
      await db.from('classes').select('id').gte('updated_at', base.updated_at.replace('+00:00', 'Z')),
    )
    assert.ok(
      since.some((r) => r.id === s.classId),
      'timestamp filters accept other spellings of the same instant',
    )

    const record = {
      id: randomUUID(),
      school_id: s.id,
      name: 'Offline class',
      room: null,
      teacher_id: null,
      day_of_week: null,
      start_time: null,
      end_time: null,
    }
    const stored = ok<any>(await db.from('classes').insert(record).select().maybeSingle())
    assert.equal(stored.id, record.id)
    assert.ok(stored.created_at && stored.updated_at)
    const noRow = await db.from('classes').update({ room: 'x' }).eq('id', randomUUID()).select().maybeSingle()
    assert.equal(noRow.error, null)
    assert.equal(noRow.data, null, 'an update of a missing row returns no row')
    assert.equal((await db.from('classes').delete().eq('id', randomUUID())).error, null)
  })
})

describe('transport', () => {
  test('CORS preflight answers allowed origins with the headers supabase-js sends', async () => {
    const res = await fetch(`${backend.url}/rest/v1/students`, {
      method: 'OPTIONS',
      headers: {
        origin: 'http://localhost:5173',
        'access-control-request-method': 'POST',
        'access-control-request-headers': 'apikey, authorization, content-type, prefer, x-client-info',
      },
    })
    assert.equal(res.status, 204)
    assert.equal(res.headers.get('access-control-allow-origin'), 'http://localhost:5173')
    assert.match(res.headers.get('access-control-allow-headers')!, /prefer/)
    assert.match(res.headers.get('access-control-expose-headers')!, /Content-Range/)
    const foreign = await fetch(`${backend.url}/rest/v1/students`, {
      method: 'OPTIONS',
      headers: { origin: 'https://evil.example' },
    })
    assert.equal(foreign.headers.get('access-control-allow-origin'), null)
  })

  test('oversized bodies are refused', async () => {
    const token = (await s.admin.client.auth.getSession()).data.session!.access_token
    const res = await fetch(`${backend.url}/rest/v1/guardians`, {
      method: 'POST',
      headers: { apikey: backend.anonKey, authorization: `Bearer ${token}`, 'content-type': 'application/json' },
      body: JSON.stringify({ school_id: s.id, full_name: 'x'.repeat(17 * 1024 * 1024) }),
    })
    assert.equal(res.status, 413)
  })
})
