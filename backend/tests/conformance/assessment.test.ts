// Attendance and marks writes: a teacher writes only for students enrolled in a class they
// teach, and an upsert on an existing key keeps the stored row and its id.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

let backend: Backend
let s: School
let outsiderId: string // enrolled only in the class the teacher does not teach
let assessmentId: string

before(async () => {
  backend = await startBackend()
  s = await createSchool(backend, 'marks')
  outsiderId = insertRow(backend, 'students', {
    school_id: s.id,
    first_name: 'Cy',
    last_name: 'Other',
    status: 'active',
  })
  insertRow(backend, 'enrollments', { school_id: s.id, student_id: outsiderId, class_id: s.otherClassId })
  const link = insertRow(backend, 'class_subjects', {
    school_id: s.id,
    class_id: s.classId,
    subject_id: s.subjectId,
    teacher_id: s.teacherId,
  })
  assessmentId = insertRow(backend, 'assessments', {
    school_id: s.id,
    class_subject_id: link,
    name: 'Quiz',
    max_score: 20,
    weight: 1,
  })
})
after(async () => {
  await backend?.stop()
})

const refused = (reply: { error: { code?: string } | null }, what: string) =>
  assert.ok(reply.error, `${what} should be refused`)

describe('teacher writes', () => {
  test("refused for a student outside the teacher's classes, even under the teacher's own class", async () => {
    const day = { school_id: s.id, class_id: s.classId, date: '2026-03-02', status: 'present', marked_by: s.teacher.id }
    const perTerm = {
      school_id: s.id,
      class_id: s.classId,
      subject_id: s.subjectId,
      term_id: s.termId,
      score: 12,
      max_score: 20,
      recorded_by: s.teacher.id,
    }
    const teacher = s.teacher.client
    assert.equal(
      (
        await teacher
          .from('attendance')
          .upsert({ ...day, student_id: s.childId }, { onConflict: 'student_id,class_id,date' })
      ).error,
      null,
    )
    refused(
      await teacher
        .from('attendance')
        .upsert({ ...day, student_id: outsiderId }, { onConflict: 'student_id,class_id,date' }),
      'attendance for an outsider',
    )
    assert.equal((await teacher.from('marks').insert({ ...perTerm, student_id: s.childId })).error, null)
    refused(await teacher.from('marks').insert({ ...perTerm, student_id: outsiderId }), 'per-term mark for an outsider')
    assert.equal(
      (
        await teacher
          .from('marks')
          .insert({ school_id: s.id, assessment_id: assessmentId, student_id: s.childId, score: 9 })
      ).error,
      null,
    )
    refused(
      await teacher
        .from('marks')
        .insert({ school_id: s.id, assessment_id: assessmentId, student_id: outsiderId, score: 9 }),
      'gradebook mark for an outsider',
    )
    const stored = await s.admin.client.from('marks').select('id').eq('student_id', outsiderId)
    assert.deepEqual(stored.data, [])
  })
})

describe('upserts on an existing key', () => {
  test('update the stored row in place and keep its id', async () => {
    const admin = s.admin.client
    const key = { school_id: s.id, student_id: s.otherChildId, class_id: s.classId, date: '2026-03-03' }
    const first = await admin
      .from('attendance')
      .upsert({ id: crypto.randomUUID(), ...key, status: 'absent' }, { onConflict: 'student_id,class_id,date' })
      .select('id')
    const again = await admin
      .from('attendance')
      .upsert(
        { id: crypto.randomUUID(), ...key, status: 'late', term_id: s.termId },
        { onConflict: 'student_id,class_id,date' },
      )
      .select('id, status, term_id')
    assert.equal(again.error, null)
    assert.equal(again.data![0].id, first.data![0].id)
    const rows = await admin
      .from('attendance')
      .select('id, status, term_id')
      .eq('student_id', s.otherChildId)
      .eq('date', '2026-03-03')
    assert.deepEqual(rows.data, [{ id: first.data![0].id, status: 'late', term_id: s.termId }])

    const mark = { school_id: s.id, assessment_id: assessmentId, student_id: s.otherChildId }
    const m1 = await admin
      .from('marks')
      .upsert({ id: crypto.randomUUID(), ...mark, score: 10 }, { onConflict: 'assessment_id,student_id' })
      .select('id')
    const m2 = await admin
      .from('marks')
      .upsert({ id: crypto.randomUUID(), ...mark, score: null }, { onConflict: 'assessment_id,student_id' })
      .select('id, score')
    assert.deepEqual(m2.data, [{ id: m1.data![0].id, score: null }])
  })
})
