import { describe, expect, it } from 'vitest'
import { scaleMax, toScale } from '../grading/grades'
import { checkMax, checkScore, checkWeight, scoresToSave } from '../marks-checks'
import { classAverage, gradebookAverage, gradebookCsv, gradebookFileName, rankStudents } from './gradebook-model'

const test = { id: 'test', name: 'Test', max_score: 20, weight: 1 }
const exam = { id: 'exam', name: 'Exam', max_score: 50, weight: 2 }
const mark = (assessment_id: string, student_id: string, score: number | null) => ({ assessment_id, student_id, score })

describe('gradebook average', () => {
  it('weights each assessment and counts every term', () => {
    const marks = [mark('test', 's', 15), mark('exam', 's', 40), mark('exam', 'other', 0)]
    const { average, scored } = gradebookAverage('s', [test, exam], marks)
    expect({ average, scored }).toEqual({ average: 78.33, scored: 2 })
    const bands = [{ max_score: 20 }]
    expect(toScale(average, bands)).toBe(15.67)
    expect(toScale(average, bands)! >= scaleMax(bands) / 2).toBe(true)
  })

  it.each([
    ['a null score is no mark', [test], [mark('test', 's', null)], { average: null, scored: 0 }],
    [
      'weight 0 and maximum 0 read as 1 and 20',
      [{ id: 'a', weight: 0, max_score: 0 }],
      [mark('a', 's', 10)],
      { average: 50, scored: 1 },
    ],
    [
      'weights summing to 0 give no average',
      [
        { id: 'a', weight: 1, max_score: 10 },
        { id: 'b', weight: -1, max_score: 10 },
      ],
      [mark('a', 's', 10), mark('b', 's', 5)],
      { average: null, scored: 2 },
    ],
  ])('%s', (_name, assessments, marks, expected) => {
    expect(gradebookAverage('s', assessments, marks)).toEqual(expected)
  })
})

describe('ranking', () => {
  const roster = ['e', 'a', 'b', 'c', 'd'].map((id) => ({ id, first_name: id.toUpperCase(), last_name: 'X' }))
  const marks = [mark('test', 'a', 16), mark('test', 'b', 15), mark('test', 'c', 15), mark('test', 'd', 12)]
  const rows = rankStudents(roster, [test], marks)

  it('shares places, skips the next and puts students without an average last', () => {
    expect(rows.map((r) => [r.student.id, r.average, r.position])).toEqual([
      ['a', 80, 1],
      ['b', 75, 2],
      ['c', 75, 2],
      ['d', 60, 4],
      ['e', null, null],
    ])
    expect(classAverage(rows)).toBe(72.5)
    expect(classAverage([])).toBeNull()
  })

  it('exports the ranking with a header per assessment', () => {
    expect(gradebookCsv(rows.slice(3), [test, exam], marks).split('\n')).toEqual([
      'Position,Student,Test /20,Exam /50,Average %',
      '4,D X,12,,60',
      ',E X,,,',
    ])
    expect(gradebookFileName('Form 1A Mathematics', new Date('2026-03-02T23:30:00Z'))).toBe(
      'gradebook-form-1a-mathematics-2026-03-02.csv',
    )
  })
})

describe('mark checks', () => {
  it.each([
    ['', 20, null],
    ['0', 20, null],
    ['20', 20, null],
    ['20.25', 20, 'app.marks.scoreRange'],
    ['-1', 20, 'app.marks.scoreRange'],
    ['abc', 20, 'app.marks.scoreRange'],
  ])('score %j out of %s', (text, max, key) => {
    expect(checkScore(text, max)?.key ?? null).toBe(key)
  })

  it.each([
    ['', null, null],
    ['0', 'app.marks.maxPositive', 'app.marks.weightPositive'],
    ['-2', 'app.marks.maxPositive', 'app.marks.weightPositive'],
    ['0.5', null, null],
  ])('maximum and weight %j', (text, maxKey, weightKey) => {
    expect([checkMax(text)?.key ?? null, checkWeight(text)?.key ?? null]).toEqual([maxKey, weightKey])
  })

  it('saves filled entries, removes emptied stored marks and refuses out-of-range ones', () => {
    const stored = { a: '12', b: '8', c: '' }
    expect(scoresToSave(['a', 'b', 'c', 'd'], { a: '14', b: '', c: '', d: '' }, stored, 20)).toEqual({
      scores: [
        { studentId: 'a', score: 14 },
        { studentId: 'b', score: null },
      ],
      errors: {},
    })
    const refused = scoresToSave(['a', 'b'], { a: '21', b: '3' }, stored, 20)
    expect(Object.keys(refused.errors)).toEqual(['a'])
  })
})
