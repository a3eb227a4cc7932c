import { describe, expect, it } from 'vitest'
import { normalizeMarks } from '../grading/grades'
import { classOverallRows, seededOutOf, selectionMarks, storedScores, studentSubjectLines } from './marks-model'

const types = [
  { id: 'ca1', weight: 40 },
  { id: 'exam', weight: 60 },
]
const perTerm = (
  student_id: string,
  subject_id: string,
  term_id: string | null,
  type: string,
  score: number | null,
  max_score = 20,
  class_id = 'c1',
) => ({
  id: `${student_id}${subject_id}${term_id}${type}`,
  student_id,
  subject_id,
  term_id,
  assessment_type_id: type,
  score,
  max_score,
  class_id,
})

describe('class marks entry', () => {
  const marks = [
    perTerm('a', 'math', 't1', 'ca1', 40, 50),
    perTerm('b', 'math', 't1', 'ca1', 35, 50),
    perTerm('c', 'math', 't1', 'ca1', null, 20),
    perTerm('a', 'math', 't2', 'ca1', 10, 20),
  ]

  it('seeds entries by subject, type and term only, so a new current term starts empty', () => {
    expect(storedScores(selectionMarks(marks, { termId: 't1', subjectId: 'math', typeId: 'ca1' }))).toEqual({
      a: '40',
      b: '35',
      c: '',
    })
    expect(storedScores(selectionMarks(marks, { termId: 't3', subjectId: 'math', typeId: 'ca1' }))).toEqual({})
  })

  it.each([
    ['the stored maximum of the marks it would re-save', marks.slice(0, 3), '50'],
    ['20 when nothing is stored', [], '20'],
    [
      'the maximum most marks share',
      [perTerm('a', 'm', 't', 'x', 1, 10), perTerm('b', 'm', 't', 'x', 1, 30), perTerm('c', 'm', 't', 'x', 1, 30)],
      '30',
    ],
  ])('"Out of" starts at %s', (_name, selected, expected) => {
    expect(seededOutOf(selected)).toBe(expected)
  })
})

describe('overall averages', () => {
  const links = [
    { id: 'l1', class_id: 'c1', subject_id: 'math', coefficient: 3 },
    { id: 'l2', class_id: 'c1', subject_id: 'bio', coefficient: 1 },
  ]
  const data = { assessments: [], links, types }
  const roster = ['a', 'b', 'c'].map((id) => ({ id, first_name: id, last_name: 'X' }))

  it('counts this class and this term (and marks without a term), best first, students without marks last', () => {
    const marks = [
      perTerm('a', 'math', 't1', 'exam', 10),
      perTerm('a', 'bio', 't1', 'exam', 18),
      perTerm('b', 'math', 't1', 'exam', 16),
      perTerm('b', 'math', null, 'ca1', 16),
      perTerm('b', 'math', 't2', 'exam', 0),
      perTerm('c', 'math', 't1', 'exam', 20, 20, 'other-class'),
    ]
    const rows = classOverallRows(roster, links, normalizeMarks(marks, data), 'c1', 't1')
    expect(rows.map((r) => [r.student.id, r.overall])).toEqual([
      ['b', 80],
      ['a', 60], // (50 × 3 + 90 × 1) / 4
      ['c', null],
    ])
  })

  it('gives one student subject lines in order of appearance with the first link coefficient', () => {
    const marks = [
      perTerm('a', 'bio', 't1', 'exam', 18),
      perTerm('a', 'math', 't1', 'exam', 10),
      perTerm('a', 'math', 't2', 'exam', 0),
    ]
    expect(studentSubjectLines(normalizeMarks(marks, data), 'a', 't1', links)).toEqual({
      lines: [
        { subjectId: 'bio', coefficient: 1, average: 90 },
        { subjectId: 'math', coefficient: 3, average: 50 },
      ],
      overall: 60,
    })
  })
})
