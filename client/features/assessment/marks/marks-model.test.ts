import { describe, expect, it } from 'vitest'
import { normalizeMarks } from '../grading/grades'
import {
  classMarks,
  classOverallRows,
  marksToWrite,
  seededOutOf,
  selectionMarks,
  storedMaxima,
  storedScores,
  studentSubjectLines,
} from './marks-model'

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

describe('what a class marks save writes', () => {
  // a: 16.5/50 and b: 45/50 stored in this class; c: a learner without a mark.
  const selected = [
    perTerm('a', 'm', 't', 'x', 16.5, 50),
    perTerm('b', 'm', 't', 'x', 45, 50),
    perTerm('z', 'm', 't', 'x', 9, 20, 'c2'),
  ]
  const stored = storedScores(selected)
  const maxima = storedMaxima(selected)
  const ids = ['a', 'b', 'c']
  const write = (entries: Record<string, string>, outOf = { max: 20, changed: false }) =>
    marksToWrite(ids, { ...stored, ...entries }, stored, maxima, outOf)

  it('starts "Out of" from this class’s stored marks, not another class’s', () => {
    expect(seededOutOf(classMarks(selected, 'c1'))).toBe('50')
  })

  it.each([
    ['nothing changed: nothing written, 45/50 not refused', {}, []],
    ['a typed-back value is no change', { a: '16.50' }, []],
    ['a new mark takes "Out of"', { c: '12' }, [{ studentId: 'c', score: 12, max: 20 }]],
    ['a corrected mark keeps its own maximum', { b: '47' }, [{ studentId: 'b', score: 47, max: 50 }]],
    ['an emptied mark is written as no mark', { a: '' }, [{ studentId: 'a', score: null, max: 50 }]],
  ])('%s', (_case, entries, rows) => {
    expect(write(entries)).toEqual({ rows, errors: {} })
  })

  it('checks each changed row against its own maximum', () => {
    expect(write({ b: '51', c: '21' }).errors).toEqual({
      b: { key: 'app.marks.scoreRange', values: { max: 50 } },
      c: { key: 'app.marks.scoreRange', values: { max: 20 } },
    })
  })

  it('gives a changed "Out of" to the rows changed with it, and leaves the others alone', () => {
    expect(write({ b: '18' }, { max: 20, changed: true }).rows).toEqual([{ studentId: 'b', score: 18, max: 20 }])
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
