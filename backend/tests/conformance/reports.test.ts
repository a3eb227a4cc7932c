// Class rank and honour roll: computed by the backend, so families get them without reading
// other children's marks.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

let backend: Backend
let a: School
let b: School
let caraId: string

before(async () => {
  backend = await startBackend()
  a = await createSchool(backend, 'alpha')
  b = await createSchool(backend, 'beta')
  const row = (table: string, values: Record<string, unknown>) =>
    insertRow(backend, table, { school_id: a.id, ...values })
  caraId = row('students', { first_name: 'Cara', last_name: '', status: 'active' })
  row('enrollments', { student_id: caraId, class_id: a.classId })
  row('class_subjects', { class_id: a.classId, subject_id: a.subjectId, coefficient: 2 })
  const laterTerm = row('terms', { name: 'Term 2', is_current: 0 })
  const mark = (student: string, score: number, term = a.termId) =>
    row('marks', {
      student_id: student,
      class_id: a.classId,
      subject_id: a.subjectId,
      term_id: term,
      score,
      max_score: 20,
    })
  mark(a.childId, 14)
  mark(a.otherChildId, 14)
  mark(caraId, 10)
  mark(caraId, 20, laterTerm)
})
after(() => backend.stop())

const rankOf = (s: School, who: School['admin'], student: string, term = s.termId) =>
  who.client.rpc('student_class_rank', { _student_id: student, _class_id: s.classId, _term_id: term })

describe('student_class_rank', () => {
  test('equal overalls share a place and the next is third; graded counts those with an overall', async () => {
    const ranks = await Promise.all(
      [a.childId, a.otherChildId, caraId].map(async (id) => (await rankOf(a, a.admin, id)).data),
    )
    assert.deepEqual(ranks, [
      { rank: 1, graded: 3 },
      { rank: 1, graded: 3 },
      { rank: 3, graded: 3 },
    ])
    // Without a term every mark counts: Cara's 10 and 20 give 75 %, ahead of 70 %.
    assert.deepEqual((await rankOf(a, a.admin, caraId, '')).data, { rank: 1, graded: 3 })
  })

  test('answers families for their own child only, and nobody outside the school', async () => {
    assert.deepEqual((await rankOf(a, a.parent, a.childId)).data, { rank: 1, graded: 3 })
    assert.deepEqual((await rankOf(a, a.student, a.childId)).data, { rank: 1, graded: 3 })
    assert.deepEqual((await rankOf(a, a.teacher, caraId)).data, { rank: 3, graded: 3 })
    for (const [who, student] of [
      [a.parent, a.otherChildId],
      [a.student, caraId],
      [b.admin, a.childId],
    ] as const) {
      const { data, error } = await rankOf(a, who, student)
      assert.equal(data, null)
      assert.equal(error?.code, '42501')
    }
    assert.ok(
      (await backend.client().rpc('student_class_rank', { _student_id: a.childId, _class_id: a.classId, _term_id: '' }))
        .error,
    )
  })

  test('families read their own marks only', async () => {
    for (const who of [a.parent, a.student]) {
      const { data } = await who.client.from('marks').select('student_id')
      assert.deepEqual([...new Set((data ?? []).map((m) => m.student_id))], [a.childId])
    }
  })
})

describe('honour_roll', () => {
  test("each class's best three with names, ties in enrolment order sharing a place; every role may read it", async () => {
    // The fixture may stamp both enrolments in the same millisecond: make Ada's the earlier one.
    backend
      .db()
      .prepare("UPDATE enrollments SET created_at = '2020-01-01T00:00:00.000000+00:00' WHERE student_id = ?")
      .run(a.childId)
    for (const who of [a.admin, a.parent, a.student]) {
      const { data, error } = await who.client.rpc('honour_roll', { _term_id: a.termId })
      assert.equal(error, null)
      assert.deepEqual(data, [
        {
          class_id: a.classId,
          class_name: 'alpha Form 1',
          entries: [
            { student_id: a.childId, name: 'Ada alpha', average: 70, rank: 1 },
            { student_id: a.otherChildId, name: 'Ben alpha', average: 70, rank: 1 },
            { student_id: caraId, name: 'Cara', average: 50, rank: 3 },
          ],
        },
      ])
    }
    const top = await a.admin.client.rpc('honour_roll', { _term_id: '', _per_class: 1 })
    assert.deepEqual(
      top.data[0].entries.map((e: { name: string }) => e.name),
      ['Cara'],
    )
    assert.deepEqual((await b.admin.client.rpc('honour_roll', { _term_id: '' })).data, [])
    assert.ok((await backend.client().rpc('honour_roll', { _term_id: '' })).error)
  })
})
