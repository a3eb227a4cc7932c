// Every select string and write the client's screens send, as a table: each must be accepted
// and give rows of the expected shape.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { randomUUID } from 'node:crypto'
import { readdir } from 'node:fs/promises'
import { join, resolve } from 'node:path'
import type { DefinedQuery } from '../../../client/data/queries/define-query.ts'
import type { EmbedSpec } from '../../../client/data/store/embed-local.ts'
import type { TableName } from '../../../client/data/schema/database.ts'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

let backend: Backend
let s: School

before(async () => {
  backend = await startBackend()
  s = await createSchool(backend, 'forms')
  const row = (table: string, values: Record<string, unknown>) =>
    insertRow(backend, table, { school_id: s.id, ...values })
  const cs = row('class_subjects', {
    class_id: s.classId,
    subject_id: s.subjectId,
    teacher_id: s.teacherId,
    coefficient: 2,
  })
  row('assessments', { class_subject_id: cs, name: 'Quiz', max_score: 20, weight: 1 })
  row('attendance', { student_id: s.childId, class_id: s.classId, date: '2026-01-05', status: 'present' })
  const fee = row('fee_items', { name: 'Tuition', category: 'tuition', amount: 10, class_id: s.classId })
  row('student_fees', {
    student_id: s.childId,
    fee_item_id: fee,
    term_id: s.termId,
    amount_due: 10,
    discount_amount: 2,
  })
  row('invoices', {
    student_id: s.childId,
    total: 10,
    reference: 'INV-000001',
    issued_at: '2026-01-05T00:00:00.000000+00:00',
  })
  row('payments', {
    student_id: s.childId,
    term_id: s.termId,
    amount: 5,
    method: 'cash',
    paid_at: '2026-01-05T12:00:00.000000+00:00',
  })
  const g = row('guardians', { full_name: 'Gina' })
  row('student_guardians', { student_id: s.childId, guardian_id: g, relationship: 'aunt' })
  row('announcements', {
    title: 'Hello',
    body: 'b',
    category: 'general',
    audience: 'class',
    class_id: s.classId,
    published_at: '2026-01-05T00:00:00.000000+00:00',
  })
  row('student_invites', {
    student_id: s.childId,
    invite_code: 'ABCD2345',
    kind: 'parent',
    relationship: 'father',
    created_by: s.admin.id,
    expires_at: '2030-01-01T00:00:00.000000+00:00',
  })
  row('teacher_invites', {
    teacher_id: s.otherTeacherId,
    invite_code: 'EFGH6789',
    created_by: s.admin.id,
    expires_at: '2030-01-01T00:00:00.000000+00:00',
  })
  row('library_resources', { title: 'Book', file_url: `${s.id}/1-book.pdf`, file_type: 'pdf', uploaded_by: s.admin.id })
  row('audit_log', { actor_id: s.admin.id, action: 'update', table_name: 'students', summary: 'changed' })
  row('messages', { sender_id: s.admin.id, recipient_id: null, thread_type: 'talvo_support', body: 'help' })
})
after(async () => {
  await backend?.stop()
})

test('every select string of the screens', async () => {
  const db = s.admin.client
  const reads: Array<[string, string, (q: any) => any, (rows: any[]) => void]> = [
    [
      'class_subjects',
      'class_id, teacher_id',
      (q) => q,
      (r) => assert.deepEqual(Object.keys(r[0]), ['class_id', 'teacher_id']),
    ],
    ['class_subjects', 'class_id, subjects(name)', (q) => q, (r) => assert.equal(r[0].subjects.name, 'Maths')],
    [
      'class_subjects',
      '*, subjects(name, code), teachers(full_name)',
      (q) => q.eq('class_id', s.classId),
      (r) => assert.equal(r[0].teachers.full_name, 'forms Teacher'),
    ],
    [
      'class_subjects',
      'subject_id, class_id, coefficient, classes(name), teachers(full_name)',
      (q) => q,
      (r) => assert.equal(r[0].coefficient, 2),
    ],
    ['class_subjects', 'id, class_id, subject_id, coefficient', (q) => q, (r) => assert.equal(r.length, 1)],
    [
      'class_subjects',
      '*, subjects(name), classes(id, name), teachers(full_name)',
      (q) => q,
      (r) => assert.equal(r[0].classes.id, s.classId),
    ],
    [
      'class_subjects',
      '*, subjects(id, name)',
      (q) => q.eq('class_id', s.classId),
      (r) => assert.equal(r[0].subjects.id, s.subjectId),
    ],
    [
      'class_subjects',
      '*, subjects(name, coefficient)',
      (q) => q.eq('class_id', s.classId),
      (r) => assert.equal(r[0].subjects.coefficient, 2),
    ],
    [
      'assessments',
      'id, class_subject_id, term_id, max_score, weight',
      (q) => q,
      (r) => assert.equal(r[0].max_score, 20),
    ],
    ['enrollments', 'student_id, classes(name)', (q) => q, (r) => assert.equal(r[0].classes.name, 'forms Form 1')],
    ['enrollments', 'class_id', (q) => q, (r) => assert.equal(r.length, 2)],
    [
      'enrollments',
      'class_id, student_id, students(first_name, last_name)',
      (q) => q,
      (r) => assert.ok(r[0].students.first_name),
    ],
    ['attendance', 'student_id, status', (q) => q, (r) => assert.equal(r[0].status, 'present')],
    [
      'attendance',
      '*, classes(name)',
      (q) => q.eq('student_id', s.childId).order('date', { ascending: false }),
      (r) => assert.equal(r[0].classes.name, 'forms Form 1'),
    ],
    ['assessment_types', '*', (q) => q.order('created_at'), () => {}],
    ['grade_bands', '*', (q) => q.order('min_score', { ascending: false }), () => {}],
    ['academic_years', '*', (q) => q.order('name', { ascending: false }), (r) => assert.equal(r[0].is_current, true)],
    ['terms', '*', (q) => q.order('start_date'), (r) => assert.equal(r[0].name, 'Term 1')],
    ['subjects', 'id, name', (q) => q.order('name'), (r) => assert.equal(r[0].name, 'Maths')],
    [
      'announcements',
      '*, classes(name)',
      (q) => q.order('created_at', { ascending: false }),
      (r) => assert.equal(r[0].classes.name, 'forms Form 1'),
    ],
    [
      'announcements',
      '*',
      (q) => q.order('published_at', { ascending: false }),
      (r) => assert.equal(r[0].title, 'Hello'),
    ],
    [
      'fee_items',
      '*, classes(name)',
      (q) => q.order('created_at'),
      (r) => assert.equal(r[0].classes.name, 'forms Form 1'),
    ],
    [
      'student_fees',
      '*, fee_items(name, category)',
      (q) => q.eq('student_id', s.childId).eq('term_id', s.termId).order('created_at'),
      (r) => assert.equal(r[0].fee_items.category, 'tuition'),
    ],
    [
      'student_fees',
      'student_id, amount_due, discount_amount, students(first_name, last_name, grade_level)',
      (q) => q.eq('term_id', s.termId),
      (r) => assert.equal(r[0].discount_amount, 2),
    ],
    [
      'student_fees',
      'amount_due, discount_amount',
      (q) => q.eq('student_id', s.childId),
      (r) => assert.equal(r[0].amount_due, 10),
    ],
    [
      'invoices',
      '*, students(id, first_name, last_name)',
      (q) => q.order('issued_at', { ascending: false }),
      (r) => assert.equal(r[0].students.id, s.childId),
    ],
    [
      'payments',
      '*, students(first_name, last_name, grade_level), terms(name)',
      (q) => q.eq('student_id', s.childId),
      (r) => assert.equal(r[0].terms.name, 'Term 1'),
    ],
    [
      'payments',
      'amount, paid_at, created_at',
      (q) => q.eq('student_id', s.childId).eq('term_id', s.termId),
      (r) => assert.equal(r[0].amount, 5),
    ],
    [
      'payments',
      '*, students(first_name, last_name)',
      (q) => q.order('paid_at', { ascending: false }),
      (r) => assert.ok(r[0].students),
    ],
    ['guardians', '*', (q) => q.order('full_name'), (r) => assert.equal(r[0].full_name, 'Gina')],
    [
      'student_guardians',
      '*, students(first_name, last_name), guardians(full_name)',
      (q) => q,
      (r) => assert.equal(r[0].guardians.full_name, 'Gina'),
    ],
    [
      'guardian_links',
      'id, student_id, relationship, students(id, first_name, last_name, grade_level)',
      (q) => q.eq('parent_profile_id', s.parent.id),
      (r) => assert.equal(r[0].students.id, s.childId),
    ],
    [
      'teachers',
      'id, full_name, email, phone, subject',
      (q) => q.eq('profile_id', s.teacher.id),
      (r) => assert.equal(r.length, 1),
    ],
    [
      'classes',
      'id, name, subject, room, day_of_week, start_time, end_time',
      (q) => q.order('name'),
      (r) => assert.equal(r.length, 2),
    ],
    [
      'students',
      'id, first_name, last_name, grade_level',
      (q) => q.eq('profile_id', s.student.id),
      (r) => assert.equal(r[0].id, s.childId),
    ],
    ['students', 'id', (q) => q.eq('status', 'active'), (r) => assert.equal(r.length, 2)],
    ['profiles', 'id, full_name', (q) => q.in('id', [s.parent.id, s.teacher.id]), (r) => assert.equal(r.length, 2)],
    [
      'messages',
      '*',
      (q) => q.eq('school_id', s.id).is('recipient_id', null).eq('thread_type', 'talvo_support').order('created_at'),
      (r) => assert.equal(r[0].body, 'help'),
    ],
    [
      'messages',
      'sender_id, recipient_id',
      (q) => q.eq('school_id', s.id).eq('thread_type', 'admin_parent'),
      (r) => assert.deepEqual(r, []),
    ],
    [
      'student_invites',
      'id, invite_code, relationship, expires_at, used_at, created_at',
      (q) => q.eq('student_id', s.childId).eq('kind', 'parent').order('created_at', { ascending: false }),
      (r) => assert.equal(r[0].invite_code, 'ABCD2345'),
    ],
    [
      'teacher_invites',
      'id, invite_code, expires_at, used_at, created_at',
      (q) => q.eq('teacher_id', s.otherTeacherId).order('created_at', { ascending: false }),
      (r) => assert.equal(r[0].used_at, null),
    ],
    [
      'library_resources',
      '*',
      (q) => q.eq('school_id', s.id).order('created_at', { ascending: false }),
      (r) => assert.equal(r[0].file_type, 'pdf'),
    ],
    [
      'audit_log',
      '*',
      (q) => q.eq('school_id', s.id).order('created_at', { ascending: false }).limit(200),
      (r) => assert.equal(r[0].table_name, 'students'),
    ],
    [
      'report_remarks',
      '*',
      (q) => q.eq('student_id', s.childId).eq('term_id', s.termId),
      (r) => assert.deepEqual(r, []),
    ],
  ]
  for (const [table, select, modify, check] of reads) {
    const { data, error } = await modify(db.from(table).select(select))
    assert.equal(error, null, `${table} "${select}": ${JSON.stringify(error)}`)
    check(data)
  }
})

// Every read the screens define (client/data/queries and each feature's queries.ts), sent as the screens
// send it: the backend must accept it and give each row the chosen columns and related records.
async function definedReads(): Promise<[string, DefinedQuery<TableName, unknown>][]> {
  const client = resolve(import.meta.dirname, '..', '..', '..', 'client')
  const modules = [join(client, 'data', 'queries', 'core.ts')]
  for (const area of await readdir(join(client, 'features'))) {
    const file = join(client, 'features', area, 'queries.ts')
    if ((await readdir(join(client, 'features', area))).includes('queries.ts')) modules.push(file)
  }
  const reads: [string, DefinedQuery<TableName, unknown>][] = []
  for (const file of modules) {
    for (const [name, value] of Object.entries((await import(file)) as Record<string, unknown>)) {
      if (value && typeof value === 'object' && 'kind' in value && 'select' in value)
        reads.push([name, value as DefinedQuery<TableName, unknown>])
    }
  }
  return reads
}

/** The plain columns of a select list, outside any related record's parentheses. */
function topColumns(select: string): string[] {
  const columns: string[] = []
  let depth = 0
  let current = ''
  for (const char of `${select},`) {
    if (char === '(') depth += 1
    if (char === ')') depth -= 1
    if (char === ',' && depth === 0) {
      const column = current.trim()
      if (column !== '*' && !column.includes('(')) columns.push(column)
      current = ''
    } else current += char
  }
  return columns
}

function assertShape(name: string, row: Record<string, unknown>, select: string, embeds: EmbedSpec[] | undefined) {
  const columns = topColumns(select)
  for (const column of columns) assert.ok(column in row, `${name}: column ${column}`)
  for (const embed of embeds ?? []) {
    assert.ok(embed.key in row, `${name}: related ${embed.key}`)
    const related = row[embed.key]
    if (embed.cardinality === 'many') assert.ok(Array.isArray(related), `${name}: ${embed.key} is a list`)
    else assert.ok(related === null || typeof related === 'object', `${name}: ${embed.key} is one record or null`)
  }
}

test('every defined read of the screens', async () => {
  const reads = await definedReads()
  assert.ok(reads.length >= 20, `found ${reads.length} definitions`)
  for (const [name, query] of reads) {
    let request = s.admin.client.from(query.kind).select(query.select)
    if (query.order) request = request.order(query.order.column, { ascending: query.order.ascending ?? true })
    const { data, error } = await request
    assert.equal(error, null, `${name}: ${error?.message}`)
    for (const row of (data ?? []) as Record<string, unknown>[]) assertShape(name, row, query.select, query.embeds)
  }
})

test('every write of the screens', async () => {
  const db = s.admin.client
  const expectOk = (r: { error: unknown }, what: string) =>
    assert.equal(r.error, null, `${what}: ${JSON.stringify(r.error)}`)
  expectOk(
    await db
      .from('schools')
      .update({ name: 'Forms Academy', onboarding_step: 9, grading_scale: '20', brand_primary: '#112233' })
      .eq('id', s.id),
    'school wizard',
  )
  expectOk(
    await db
      .from('schools')
      .update({ onboarding_completed_at: new Date().toISOString(), onboarding_step: 6 })
      .eq('id', s.id),
    'finish onboarding',
  )
  const school = (
    await db.from('schools').select('name, onboarding_step, onboarding_completed_at').eq('id', s.id).single()
  ).data!
  assert.equal(school.onboarding_step, 6)
  assert.ok(school.onboarding_completed_at)

  const csId = (await db.from('class_subjects').select('id').eq('class_id', s.classId).single()).data!.id
  expectOk(
    await db.from('class_subjects').update({ teacher_id: s.otherTeacherId }).eq('id', csId),
    'class subject teacher',
  )
  const yearId = (await db.from('academic_years').select('id').single()).data!.id
  expectOk(await db.from('academic_years').update({ is_current: true }).eq('id', yearId), 'set current year')
  expectOk(
    await db
      .from('terms')
      .insert({ school_id: s.id, academic_year_id: yearId, name: 'Term 2', start_date: '2026-04-01', end_date: null }),
    'term without is_current',
  )
  expectOk(await db.from('assessment_types').insert({ school_id: s.id, name: 'Test', weight: 0 }), 'assessment type')
  expectOk(
    await db.from('grade_bands').insert({ school_id: s.id, grade: 'B', min_score: 12, max_score: 15.99, remark: null }),
    'grade band',
  )

  const invoice = await db
    .from('invoices')
    .insert({ school_id: s.id, student_id: s.childId, total: 30, due_date: '2026-02-01' })
    .select('id')
    .single()
  expectOk(invoice, 'invoice')
  const feeId = (await db.from('fee_items').select('id').limit(1).single()).data!.id
  expectOk(
    await db.from('invoice_items').insert({
      school_id: s.id,
      invoice_id: invoice.data!.id,
      fee_item_id: feeId,
      description: 'Tuition',
      amount: 30,
    }),
    'invoice line',
  )
  expectOk(
    await db.from('payments').insert({
      school_id: s.id,
      invoice_id: invoice.data!.id,
      student_id: s.childId,
      amount: 5,
      method: 'mobile money',
      payer_name: null,
      reference: null,
    }),
    'invoice ledger payment',
  )
  expectOk(
    await db.from('payments').insert({
      school_id: s.id,
      student_id: s.childId,
      term_id: s.termId,
      amount: 3,
      method: 'bank_transfer',
      paid_at: '2026-02-01T11:00:00.000Z',
      note: null,
      recorded_by: s.admin.id,
    }),
    'term ledger payment',
  )
  const paidAt = (await db.from('payments').select('paid_at').eq('invoice_id', invoice.data!.id).single()).data!.paid_at
  assert.ok(paidAt, 'paid_at has a default')
  expectOk(
    await db.from('student_fees').insert({
      school_id: s.id,
      student_id: s.childId,
      term_id: s.termId,
      fee_item_id: null,
      description: 'Trip',
      amount_due: 7,
    }),
    'one-off charge',
  )
  expectOk(await db.from('student_fees').update({ discount_amount: 1 }).eq('description', 'Trip'), 'discount')

  const slot = await db
    .from('timetable_slots')
    .insert({
      school_id: s.id,
      class_id: s.classId,
      subject_id: s.subjectId,
      teacher_id: s.teacherId,
      term_id: s.termId,
      day_of_week: 1,
      start_time: '08:00',
      end_time: '09:00',
      room: null,
    })
    .select('id')
    .single()
  expectOk(slot, 'slot')
  expectOk(await db.from('timetable_slots').update({ room: 'B2' }).eq('id', slot.data!.id), 'slot update')

  expectOk(
    await db
      .from('messages')
      .insert({ school_id: s.id, sender_id: s.admin.id, recipient_id: s.teacher.id, body: 'direct' }),
    'direct message',
  )
  expectOk(
    await db.from('messages').insert({
      school_id: s.id,
      sender_id: s.admin.id,
      recipient_id: s.parent.id,
      thread_type: 'admin_parent',
      body: 'reply',
    }),
    'office reply',
  )
  expectOk(
    await s.parent.client.from('messages').insert({
      school_id: s.id,
      sender_id: s.parent.id,
      recipient_id: null,
      thread_type: 'admin_parent',
      body: 'to office',
    }),
    'parent to office',
  )
  expectOk(
    await db.from('messages').insert({
      school_id: s.id,
      sender_id: s.admin.id,
      recipient_id: null,
      thread_type: 'talvo_support',
      body: 'support',
    }),
    'support',
  )
  const direct = (await db.from('messages').select('*').eq('body', 'direct').single()).data!
  assert.equal(direct.thread_type, null)
  assert.ok(direct.id && direct.created_at)
  const office = await s.parent.client
    .from('messages')
    .select('body')
    .eq('thread_type', 'admin_parent')
    .or(`sender_id.eq.${s.parent.id},recipient_id.eq.${s.parent.id}`)
    .order('created_at')
  assert.deepEqual(
    office.data!.map((m) => m.body),
    ['reply', 'to office'],
  )

  const expires = new Date(Date.now() + 604_800_000).toISOString()
  expectOk(
    await db.from('student_invites').insert({
      school_id: s.id,
      student_id: s.childId,
      invite_code: 'JKLM2345',
      kind: 'student',
      relationship: null,
      created_by: s.admin.id,
      expires_at: expires,
    }),
    'student invite',
  )
  expectOk(
    await db.from('teacher_invites').insert({
      school_id: s.id,
      teacher_id: s.teacherId,
      invite_code: 'NPQR2345',
      created_by: s.admin.id,
      expires_at: expires,
    }),
    'teacher invite',
  )
  const duplicateCode = await db.from('teacher_invites').insert({
    school_id: s.id,
    teacher_id: s.teacherId,
    invite_code: 'NPQR2345',
    created_by: s.admin.id,
    expires_at: expires,
  })
  assert.equal(duplicateCode.error?.code, '23505')
  const invite = (await db.from('student_invites').select('expires_at').eq('invite_code', 'JKLM2345').single()).data!
  assert.equal(invite.expires_at.slice(0, 10), expires.slice(0, 10))

  expectOk(
    await s.teacher.client.from('library_resources').insert({
      school_id: s.id,
      title: 'Notes',
      description: null,
      subject: null,
      grade_level: null,
      file_url: `${s.id}/2-notes.pdf`,
      file_type: 'pdf',
      uploaded_by: s.teacher.id,
    }),
    'library upload',
  )
  const notes = (await db.from('library_resources').select('id').eq('title', 'Notes').single()).data!
  expectOk(await s.teacher.client.from('library_resources').delete().eq('id', notes.id), 'library delete')

  const enrol = randomUUID()
  expectOk(
    await db
      .from('enrollments')
      .insert({ id: enrol, school_id: s.id, student_id: s.childId, class_id: s.otherClassId }),
    'enrolment',
  )
  expectOk(await db.from('enrollments').delete().eq('id', enrol), 'unenrol')
  expectOk(await db.from('announcements').update({ title: 'Edited' }).eq('title', 'Hello'), 'announcement edit')
})
