import { describe, expect, it } from 'vitest'
import { batchRows, outOf20 } from '../../reports/batch-model'
import { cardResults } from '../../reports/report-card-model'
import { classOverallRows, studentSubjectLines } from '../marks/marks-model'
import { classStanding } from './class-standing'
import { normalizeMarks, toScale } from './grades'

// One class with both shapes of marks: per-term marks typed CA (40) and Exam (60), and a
// gradebook test of weight 100 with no term (so it counts in every term). The subject's own
// coefficient (1) is not the class subject's (4 and 2): the class subject's counts.
const links = [
  { id: 'l-maths', class_id: 'c1', subject_id: 'maths', coefficient: 4, subjects: { name: 'Maths', coefficient: 1 } },
  {
    id: 'l-french',
    class_id: 'c1',
    subject_id: 'french',
    coefficient: 2,
    subjects: { name: 'French', coefficient: 1 },
  },
  { id: 'l-other', class_id: 'c2', subject_id: 'maths', coefficient: 1, subjects: { name: 'Maths', coefficient: 1 } },
]
const grading = {
  assessments: [{ id: 'test', class_subject_id: 'l-maths', term_id: null, max_score: 20, weight: 100 }],
  links,
  types: [
    { id: 'ca', weight: 40 },
    { id: 'exam', weight: 60 },
  ],
}
let n = 0
const perTerm = (student: string, subject: string, type: string, score: number, max = 20, over = {}) => ({
  id: `m${(n += 1)}`,
  student_id: student,
  class_id: 'c1',
  subject_id: subject,
  term_id: 't1',
  assessment_type_id: type,
  score,
  max_score: max,
  ...over,
})
const marks = [
  perTerm('a', 'maths', 'ca', 15), // 75 %
  perTerm('a', 'maths', 'exam', 8, 10), // 80 %
  { id: 'g1', student_id: 'a', assessment_id: 'test', score: 10 }, // 50 %, weight 100 → maths 64
  perTerm('a', 'french', 'exam', 12), // 60
  perTerm('a', 'maths', 'exam', 0, 20, { class_id: 'c2' }), // another class: not counted here
  perTerm('a', 'maths', 'exam', 0, 20, { term_id: 't2' }), // another term: not counted
  perTerm('b', 'maths', 'exam', 16), // 80, no French: overall 80
  perTerm('e', 'maths', 'exam', 16), // 80: shares first place with b
  perTerm('c', 'maths', 'ca', 12.5), // 62.5
  perTerm('c', 'french', 'exam', 15), // 75 → (250 + 150) ÷ 6 = 66.67
  perTerm('d', 'maths', 'exam', null as unknown as number), // no score: ungraded
]
const roster = ['a', 'b', 'c', 'd', 'e'].map((id) => ({ id, first_name: id, last_name: 'X' }))
const bands = [{ grade: 'A', min_score: 0, max_score: 20 }]
const where = { classId: 'c1', termId: 't1' }
const classLinks = links.filter((link) => link.class_id === 'c1')

describe('the class rule', () => {
  const entries = normalizeMarks(marks, grading)
  const standing = classStanding(entries, classLinks, ['a', 'b', 'c', 'd', 'e', 'a'], where)

  it('averages the class marks of the term per class subject, and ranks with shared places', () => {
    expect(
      Object.fromEntries(
        [...standing.results].map(([id, r]) => [id, [r.subjects.map((s) => s.average), r.overall, r.rank]]),
      ),
    ).toEqual({
      a: [[64, 60], 62.67, 4], // (64 × 4 + 60 × 2) ÷ 6
      b: [[80, null], 80, 1],
      c: [[62.5, 75], 66.67, 3],
      d: [[null, null], null, null],
      e: [[80, null], 80, 1],
    })
    expect(standing.graded).toBe(4)
  })

  it('gives the same figure on the report card, the batches and both marks panels', () => {
    const card = cardResults(entries, classLinks, { studentId: 'a', ...where })
    const batch = batchRows({ roster, classSubjects: classLinks, entries, ...where, attendance: [] })[0]
    const panel = classOverallRows(roster, classLinks, entries, 'c1', 't1').find((row) => row.student.id === 'a')
    const own = studentSubjectLines(entries, 'a', 't1', links, 'c1')
    expect([card.overall, panel?.overall, own.overall]).toEqual([62.67, 62.67, 62.67])
    expect(`${toScale(card.overall, bands)?.toFixed(2)} / 20`).toBe('12.53 / 20')
    expect(outOf20(batch?.overall ?? null)).toBe('12.53 / 20')
    expect([batch?.position, batch?.of]).toEqual([4, 4])
    expect(own.lines.map((line) => [line.subjectId, line.coefficient, line.average])).toEqual([
      ['maths', 4, 64],
      ['french', 2, 60],
    ])
  })
})
