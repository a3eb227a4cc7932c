// Rules a write must keep whoever sends it: a teacher's gradebook marks stay within the classes
// they teach, only a message's recipient marks it read, invites keep the expiry and code form the
// backend gave them, time zone offsets are real ones, a duplicate never reveals another row's
// value, and money is owed in whole francs.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { createHash } from 'node:crypto'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

let backend: Backend
let s: School
let other: School

before(async () => {
  backend = await startBackend()
  ;[s, other] = await Promise.all([createSchool(backend, 'rules-a'), createSchool(backend, 'rules-b')])
})
after(() => backend?.stop())

const assessmentOf = (classId: string, teacherId: string) => {
  const link = insertRow(backend, 'class_subjects', {
    school_id: s.id,
    class_id: classId,
    subject_id: s.subjectId,
    teacher_id: teacherId,
  })
  return insertRow(backend, 'assessments', {
    school_id: s.id,
    class_subject_id: link,
    name: 'Test',
    max_score: 20,
    weight: 1,
  })
}

describe('gradebook marks', () => {
  test("a teacher's mark must be on an assessment of a class they teach, by every road", async () => {
    const own = assessmentOf(s.classId, s.teacherId)
    const foreign = assessmentOf(s.otherClassId, s.otherTeacherId)
    const teacher = s.teacher.client
    const base = { school_id: s.id, student_id: s.childId, score: 12 }

    // The student is enrolled in the teacher's class, and the row names that class: only the
    // assessment is someone else's.
    const attempts = {
      insert: await teacher.from('marks').insert({ ...base, class_id: s.classId, assessment_id: foreign }),
      'insert without a class': await teacher.from('marks').insert({ ...base, assessment_id: foreign }),
      upsert: await teacher
        .from('marks')
        .upsert({ ...base, class_id: s.classId, assessment_id: foreign }, { onConflict: 'assessment_id,student_id' }),
      'own assessment, other class named': await teacher
        .from('marks')
        .insert({ ...base, class_id: s.otherClassId, assessment_id: own }),
    }
    for (const [what, reply] of Object.entries(attempts)) assert.ok(reply.error, `${what} should be refused`)

    const mine = await teacher
      .from('marks')
      .insert({ ...base, class_id: s.classId, assessment_id: own })
      .select('id')
      .single()
    assert.equal(mine.error, null)
    const moved = await teacher.from('marks').update({ assessment_id: foreign }).eq('id', mine.data!.id)
    assert.ok(moved.error, 'moving a mark onto another class’s assessment should be refused')

    const stored = backend.db().prepare('SELECT assessment_id FROM marks WHERE assessment_id = ?').all(foreign)
    assert.equal(stored.length, 0)
  })
})

test('a sender cannot store read_at; the recipient still marks the message read', async () => {
  const sent = await s.teacher.client
    .from('messages')
    .insert({
      school_id: s.id,
      sender_id: s.teacher.id,
      recipient_id: s.parent.id,
      body: 'Hello',
      read_at: new Date().toISOString(),
    })
    .select('id, read_at')
    .single()
  assert.equal(sent.error, null)
  assert.equal(sent.data!.read_at, null)
  const unread = await s.parent.client.from('messages').select('id').is('read_at', null).eq('id', sent.data!.id)
  assert.equal(unread.data?.length, 1)
  const read = await s.parent.client
    .from('messages')
    .update({ read_at: new Date().toISOString() })
    .eq('id', sent.data!.id)
    .select('read_at')
    .single()
  assert.equal(read.error, null)
  assert.notEqual(read.data!.read_at, null)
})

describe('invites', () => {
  const operationId = (name: string) => createHash('sha256').update(name, 'utf8').digest('hex')
  // seroval's JSON form of {data: {code}}, as the server-function client sends it.
  const preview = async (code: string) => {
    const body = JSON.stringify({
      t: {
        t: 10,
        i: 0,
        o: 0,
        p: { k: ['data'], v: [{ t: 10, i: 1, o: 0, p: { k: ['code'], v: [{ t: 1, s: code }] } }] },
      },
      f: 63,
      m: [],
    })
    const res = await fetch(`${backend.url}/_serverFn/${operationId('previewTeacherInvite')}`, {
      method: 'POST',
      body,
      headers: { 'content-type': 'application/json' },
    })
    return { status: res.status, text: await res.text() }
  }

  test('an update cannot move the expiry', async () => {
    const row = await s.admin.client
      .from('teacher_invites')
      .insert({
        school_id: s.id,
        teacher_id: s.otherTeacherId,
        invite_code: 'KEEP2345',
        expires_at: '2099-01-01T00:00:00Z',
      })
      .select('id, expires_at')
      .single()
    assert.equal(row.error, null)
    const update = await s.admin.client
      .from('teacher_invites')
      .update({ expires_at: '2099-01-01T00:00:00Z' })
      .eq('id', row.data!.id)
      .select('expires_at')
      .single()
    assert.equal(update.error, null)
    assert.equal(update.data!.expires_at, row.data!.expires_at)
    const upsert = await s.admin.client
      .from('teacher_invites')
      .upsert({
        id: row.data!.id,
        school_id: s.id,
        teacher_id: s.otherTeacherId,
        invite_code: 'KEEP2345',
        expires_at: '2099-01-01T00:00:00Z',
      })
      .select('expires_at')
      .single()
    assert.equal(upsert.data?.expires_at, row.data!.expires_at)
    assert.ok(Date.parse(row.data!.expires_at) < Date.now() + 8 * 86_400_000)
  })

  test('codes are stored in upper case and found whatever case is typed, old lower-case codes included', async () => {
    const written = await s.admin.client
      .from('teacher_invites')
      .insert({
        school_id: s.id,
        teacher_id: s.otherTeacherId,
        invite_code: ' lowr2345 ',
        expires_at: '2099-01-01T00:00:00Z',
      })
      .select('invite_code')
      .single()
    assert.equal(written.error, null)
    assert.equal(written.data!.invite_code, 'LOWR2345')
    // A code some device stored in lower case before the rule existed.
    const otherTeacher = insertRow(backend, 'teachers', { school_id: s.id, full_name: 'Legacy Teacher' })
    insertRow(backend, 'teacher_invites', {
      school_id: s.id,
      teacher_id: otherTeacher,
      invite_code: 'olde2345',
      expires_at: '2099-01-01T00:00:00.000000+00:00',
    })
    for (const typed of ['LOWR2345', 'lowr2345', 'OLDE2345', 'olde2345', ' Olde2345 ']) {
      const reply = await preview(typed)
      assert.equal(reply.status, 200, `${typed}: ${reply.text}`)
    }
  })

  test("a duplicate code is refused without quoting the other school's code", async () => {
    const first = await other.admin.client.from('teacher_invites').insert({
      school_id: other.id,
      teacher_id: other.otherTeacherId,
      invite_code: 'SECR2345',
      expires_at: '2099-01-01T00:00:00Z',
    })
    assert.equal(first.error, null)
    const dup = await s.admin.client.from('teacher_invites').insert({
      school_id: s.id,
      teacher_id: s.otherTeacherId,
      invite_code: 'secr2345',
      expires_at: '2099-01-01T00:00:00Z',
    })
    assert.equal(dup.error?.code, '23505')
    const said = JSON.stringify(dup.error)
    assert.doesNotMatch(said, /secr2345/i)
    assert.match(dup.error!.message, /invite code/)
  })
})

test('time zone offsets must lie within ±14:00 with minutes below 60', async () => {
  const cases: Array<[string, boolean]> = [
    ['2026-03-02T10:00:00+14:00', true],
    ['2026-03-02T10:00:00-14:00', true],
    ['2026-03-02T10:00:00+05:45', true],
    ['2026-03-02T10:00:00+99:99', false],
    ['2026-03-02T10:00:00+14:01', false],
    ['2026-03-02T10:00:00-15:00', false],
    ['2026-03-02T10:00:00+05:60', false],
  ]
  for (const [published_at, accepted] of cases) {
    const reply = await s.admin.client
      .from('announcements')
      .insert({ school_id: s.id, title: 'T', body: 'B', published_at })
    assert.equal(reply.error === null, accepted, `${published_at}: ${reply.error?.message}`)
    if (!accepted) assert.equal(reply.status, 400, published_at)
  }
  const filtered = await s.admin.client
    .from('announcements')
    .select('id')
    .gt('published_at', '2026-01-01T00:00:00+99:99')
  assert.equal(filtered.status, 400)
})

describe('fee amounts', () => {
  test('fee items take whole amounts of 0 or more; charges whole amounts above 0', async () => {
    const admin = s.admin.client
    const item = (amount: number) => admin.from('fee_items').insert({ school_id: s.id, name: `Fee ${amount}`, amount })
    const charge = (amount_due: number, discount_amount?: number) =>
      admin.from('student_fees').insert({
        school_id: s.id,
        student_id: s.childId,
        term_id: s.termId,
        description: `One-off ${amount_due}`,
        amount_due,
        ...(discount_amount === undefined ? {} : { discount_amount }),
      })
    const cases: Array<[string, () => PromiseLike<{ error: { message: string } | null }>, boolean]> = [
      ['fee item 15000', () => item(15000), true],
      ['fee item 0', () => item(0), true],
      ['fee item 1500.5', () => item(1500.5), false],
      ['fee item -100', () => item(-100), false],
      ['charge 5000', () => charge(5000), true],
      ['charge 5000 with discount 1000', () => charge(5000, 1000), true],
      ['charge -5000', () => charge(-5000), false],
      ['charge 0', () => charge(0), false],
      ['charge 99.5', () => charge(99.5), false],
      ['charge 5000 with discount 10.5', () => charge(5000, 10.5), false],
    ]
    for (const [what, run, accepted] of cases) {
      const { error } = await run()
      assert.equal(error === null, accepted, `${what}: ${error?.message}`)
      if (!accepted) assert.match(error!.message, /whole number/, what)
    }
    const negative = backend.db().prepare('SELECT count(*) AS n FROM student_fees WHERE amount_due <= 0').get() as {
      n: number
    }
    assert.equal(negative.n, 0)
  })

  test('a charge stored before the rule keeps its amount and stays editable; changing it to a bad amount is refused', async () => {
    // Written as an older backend would have: without the rule in place.
    const db = backend.db()
    const rule = db.prepare("SELECT sql FROM sqlite_master WHERE name = 'student_fees_amount_insert'").get() as {
      sql: string
    }
    db.exec('DROP TRIGGER student_fees_amount_insert')
    const id = insertRow(backend, 'student_fees', {
      school_id: s.id,
      student_id: s.otherChildId,
      term_id: s.termId,
      description: 'Old',
      amount_due: 250.5,
    })
    db.exec(rule.sql)
    const admin = s.admin.client
    assert.equal((await admin.from('student_fees').update({ discount_amount: 50 }).eq('id', id)).error, null)
    assert.ok((await admin.from('student_fees').update({ amount_due: -1 }).eq('id', id)).error)
    assert.equal((await admin.from('student_fees').update({ amount_due: 300 }).eq('id', id)).error, null)
  })
})
