import { describe, expect, it } from 'vitest'
import { batchCoefficient, batchFigures, batchRows, batchSubjectAverage } from './batch-model'

const student = (id: string) => ({ id, first_name: id.toUpperCase(), last_name: 'X' })

describe('report batches', () => {
  it('positions follow the overall, ties take consecutive places in roster order, and out of the whole roster', () => {
    // One assessment out of 20 per student; D has no mark.
    const roster = ['a', 'b', 'c', 'd'].map(student)
    const classSubjects = [{ id: 'l1', coefficient: 1, subjects: { name: 'Maths', coefficient: 1 } }]
    const assessments = [{ id: 'q1', class_subject_id: 'l1', max_score: 20, weight: 1 }]
    const scores: Record<string, number> = { a: 14, b: 15.2, c: 14 }
    const marks = Object.entries(scores).map(([id, score]) => ({ assessment_id: 'q1', student_id: id, score }))
    const attendance = [
      { student_id: 'a', status: 'present', count: 1 },
      { student_id: 'a', status: 'late', count: 1 },
      { student_id: 'b', status: 'present', count: 3 },
    ]
    const rows = batchRows({ roster, classSubjects, assessments, marks, attendance })
    expect(rows.map((r) => [r.student.id, r.overall, r.position, r.of])).toEqual([
      ['a', 14, 2, 4],
      ['b', 15.2, 1, 4],
      ['c', 14, 3, 4],
      ['d', null, null, 4],
    ])
    const figures = batchFigures(rows)
    expect(figures.classAverage?.toFixed(2)).toBe('14.40')
    expect(figures.top?.student.id).toBe('b')
    expect(figures.graded).toBe(3)
    // Present ÷ days: a 50 %, b 100 % → 75.
    expect(rows[0]?.attendance).toEqual({ days: 2, present: 1, rate: 50 })
    expect(figures.averageAttendance).toBe(75)
  })

  it.each([
    ['40 of 50 counts as 16 / 20', [{ id: 'q', max_score: 50, weight: 1 }], { q: 40 }, 16],
    [
      'an empty maximum is 20, an empty weight 1',
      [
        { id: 'q', max_score: 0, weight: 0 },
        { id: 'r', max_score: 20, weight: 1 },
      ],
      { q: 10, r: 20 },
      15,
    ],
    [
      'weights summing to 0 give no average',
      [
        { id: 'q', max_score: 20, weight: 2 },
        { id: 'r', max_score: 20, weight: -2 },
      ],
      { q: 10, r: 20 },
      null,
    ],
    ['null scores are skipped', [{ id: 'q', max_score: 20, weight: 1 }], { q: null }, null],
  ])('subject average: %s', (_, assessments, scores, expected) => {
    const marks = new Map(Object.entries(scores).map(([id, score]) => [id, [{ student_id: 's', score }]]))
    expect(batchSubjectAverage(assessments, marks, 's')).toBe(expected)
  })

  it.each([
    [{ coefficient: 3, subjects: { coefficient: 2 } }, 2],
    [{ coefficient: 3, subjects: { coefficient: 0 } }, 0],
    [{ coefficient: 3, subjects: { coefficient: null } }, 3],
    [{ coefficient: null, subjects: null }, 1],
  ])('coefficient of %j is %d', (link, expected) => expect(batchCoefficient(link)).toBe(expected))

  it('a subject whose own coefficient is 0 counts for nothing; all-zero coefficients give no overall', () => {
    const assessments = [
      { id: 'q1', class_subject_id: 'l1', max_score: 20, weight: 1 },
      { id: 'q2', class_subject_id: 'l2', max_score: 20, weight: 1 },
    ]
    const marks = [
      { assessment_id: 'q1', student_id: 'a', score: 10 },
      { assessment_id: 'q2', student_id: 'a', score: 20 },
    ]
    const subjects = (c1: number, c2: number) => [
      { id: 'l1', subjects: { name: 'Maths', coefficient: c1 } },
      { id: 'l2', subjects: { name: 'Art', coefficient: c2 } },
    ]
    const overall = (c1: number, c2: number) =>
      batchRows({ roster: [student('a')], classSubjects: subjects(c1, c2), assessments, marks, attendance: [] })[0]
        ?.overall
    expect(overall(1, 0)).toBe(10)
    expect(overall(0, 0)).toBeNull()
  })
})
