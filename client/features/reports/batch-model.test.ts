import { describe, expect, it } from 'vitest'
import { normalizeMarks } from '../assessment/grading/grades'
import { batchFigures, batchRows } from './batch-model'

const student = (id: string) => ({ id, first_name: id.toUpperCase(), last_name: 'X' })
const classSubjects = [{ id: 'l1', class_id: 'c1', subject_id: 'maths', coefficient: 1, subjects: { name: 'Maths' } }]
const grading = {
  assessments: [{ id: 'q1', class_subject_id: 'l1', max_score: 50, weight: 1 }],
  links: classSubjects,
  types: [],
}

describe('report batches', () => {
  it('shares places between equal overalls, out of the graded learners, with the class figures', () => {
    // One assessment out of 50 per student; D has no mark.
    const roster = ['a', 'b', 'c', 'd'].map(student)
    const scores: Record<string, number> = { a: 35, b: 38, c: 35 } // 14, 15.2, 14 out of 20
    const marks = Object.entries(scores).map(([id, score]) => ({ id, assessment_id: 'q1', student_id: id, score }))
    const attendance = [
      { student_id: 'a', status: 'present', count: 1 },
      { student_id: 'a', status: 'late', count: 1 },
      { student_id: 'b', status: 'present', count: 3 },
    ]
    const entries = normalizeMarks(marks, grading)
    const rows = batchRows({ roster, classSubjects, entries, classId: 'c1', termId: 't1', attendance })
    expect(rows.map((r) => [r.student.id, r.overall, r.position, r.of])).toEqual([
      ['a', 14, 2, 3],
      ['b', 15.2, 1, 3],
      ['c', 14, 2, 3],
      ['d', null, null, 3],
    ])
    const figures = batchFigures(rows)
    expect(figures.classAverage?.toFixed(2)).toBe('14.40')
    expect(figures.top?.student.id).toBe('b')
    expect(figures.graded).toBe(3)
    // Present ÷ days: a 50 %, b 100 % → 75.
    expect(rows[0]?.attendance).toEqual({ days: 2, present: 1, rate: 50 })
    expect(figures.averageAttendance).toBe(75)
  })
})
