// Class rank and honour roll by the client's class rule, on the worked example the client's own
// grading tests use (client/features/assessment/grading/class-standing.test.ts): both shapes of
// marks, another class's and another term's marks left out, class subject coefficients, shared
// places. The figures here and there must stay equal.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

let backend: Backend
let s: School
const ids: Record<string, string> = {}

before(async () => {
  backend = await startBackend()
  s = await createSchool(backend, 'gamma')
  const row = (table: string, values: Record<string, unknown>) =>
    insertRow(backend, table, { school_id: s.id, ...values })
  ids.a = s.childId
  ids.b = s.otherChildId
  for (const name of ['c', 'd', 'e']) {
    ids[name] = row('students', { first_name: name.toUpperCase(), last_name: 'gamma', status: 'active' })
    row('enrollments', { student_id: ids[name], class_id: s.classId })
  }
  // Enrolment order decides the order of equal overalls on the honour roll.
  backend
    .db()
    .prepare('UPDATE enrollments SET created_at = ? WHERE student_id = ?')
    .run('2020-01-01T00:00:00.000000+00:00', ids.b!)
  row('enrollments', { student_id: ids.a, class_id: s.otherClassId })
  const french = row('subjects', { name: 'French', coefficient: 1 })
  const mathsLink = row('class_subjects', { class_id: s.classId, subject_id: s.subjectId, coefficient: 4 })
  row('class_subjects', { class_id: s.classId, subject_id: french, coefficient: 2 })
  row('class_subjects', { class_id: s.otherClassId, subject_id: s.subjectId, coefficient: 1 })
  const ca = row('assessment_types', { name: 'CA', weight: 40 })
  const exam = row('assessment_types', { name: 'Exam', weight: 60 })
  ids.term2 = row('terms', { name: 'Term 2', is_current: 0 })
  const test = row('assessments', { class_subject_id: mathsLink, name: 'Test', max_score: 20, weight: 100 })
  const subjects: Record<string, string> = { maths: s.subjectId, french }
  const perTerm = (who: string, subject: string, type: string, score: number | null, max = 20, over = {}) =>
    row('marks', {
      student_id: ids[who],
      class_id: s.classId,
      subject_id: subjects[subject],
      term_id: s.termId,
      assessment_type_id: type,
      score,
      max_score: max,
      ...over,
    })
  perTerm('a', 'maths', ca, 15)
  perTerm('a', 'maths', exam, 8, 10)
  row('marks', { student_id: ids.a, assessment_id: test, score: 10 })
  perTerm('a', 'french', exam, 12)
  perTerm('a', 'maths', exam, 0, 20, { class_id: s.otherClassId, assessment_type_id: null })
  perTerm('a', 'maths', exam, 0, 20, { term_id: ids.term2 })
  perTerm('b', 'maths', exam, 16)
  perTerm('e', 'maths', exam, 16)
  perTerm('c', 'maths', ca, 12.5)
  perTerm('c', 'french', exam, 15)
  perTerm('d', 'maths', exam, null)
  // Term 2: a type of weight 0 counts as 1, a negative weight leaves the mark out.
  const zero = row('assessment_types', { name: 'Zero', weight: 0 })
  const negative = row('assessment_types', { name: 'Negative', weight: -5 })
  perTerm('c', 'maths', zero, 10, 20, { term_id: ids.term2 })
  perTerm('c', 'maths', negative, 0, 20, { term_id: ids.term2 })
})
after(() => backend.stop())

describe('class results by the class rule', () => {
  test('class rank: shared places among the graded learners of the class and term', async () => {
    const ranks: Record<string, unknown> = {}
    for (const who of ['a', 'b', 'c', 'd', 'e']) {
      const { data, error } = await s.admin.client.rpc('student_class_rank', {
        _student_id: ids[who],
        _class_id: s.classId,
        _term_id: s.termId,
      })
      assert.equal(error, null)
      ranks[who] = data
    }
    assert.deepEqual(ranks, {
      a: { rank: 4, graded: 4 },
      b: { rank: 1, graded: 4 },
      c: { rank: 3, graded: 4 },
      d: { rank: null, graded: 4 },
      e: { rank: 1, graded: 4 },
    })
  })

  test('honour roll: the same overalls and places; families get the top three whatever they ask', async () => {
    const full = [
      { student_id: ids.b, name: 'Ben gamma', average: 80, rank: 1 },
      { student_id: ids.e, name: 'E gamma', average: 80, rank: 1 },
      { student_id: ids.c, name: 'C gamma', average: 66.67, rank: 3 },
      { student_id: ids.a, name: 'Ada gamma', average: 62.67, rank: 4 },
    ]
    const roll = async (who: School['admin'], perClass: number) => {
      const { data, error } = await who.client.rpc('honour_roll', { _term_id: s.termId, _per_class: perClass })
      assert.equal(error, null)
      return data as { class_id: string; entries: unknown[] }[]
    }
    const staff = await roll(s.admin, 10)
    assert.deepEqual(staff.find((r) => r.class_id === s.classId)?.entries, full)
    // Only the other class's own mark counts there: 0 out of 20.
    assert.deepEqual(staff.find((r) => r.class_id === s.otherClassId)?.entries, [
      { student_id: ids.a, name: 'Ada gamma', average: 0, rank: 1 },
    ])
    for (const who of [s.parent, s.student])
      assert.deepEqual((await roll(who, 10)).find((r) => r.class_id === s.classId)?.entries, full.slice(0, 3))
    assert.deepEqual((await roll(s.teacher, 4)).find((r) => r.class_id === s.classId)?.entries, full)
  })

  test("another term: that term's marks and marks of no term; weights of 0 count as 1, negative ones not", async () => {
    // Ada: the exam 0 / 20 (60) and the term-less test 10 / 20 (100) give 31.25; C: 10 / 20 → 50.
    const rank = async (who: string) =>
      (
        await s.admin.client.rpc('student_class_rank', {
          _student_id: ids[who],
          _class_id: s.classId,
          _term_id: ids.term2,
        })
      ).data
    assert.deepEqual(
      [await rank('a'), await rank('c'), await rank('b')],
      [
        { rank: 2, graded: 2 },
        { rank: 1, graded: 2 },
        { rank: null, graded: 2 },
      ],
    )
    const { data } = await s.admin.client.rpc('honour_roll', { _term_id: ids.term2 })
    assert.deepEqual(
      (data as { class_id: string; entries: { name: string; average: number; rank: number }[] }[])
        .find((r) => r.class_id === s.classId)
        ?.entries.map((e) => [e.name, e.average, e.rank]),
      [
        ['C gamma', 50, 1],
        ['Ada gamma', 31.25, 2],
      ],
    )
  })
})
