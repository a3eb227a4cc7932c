import { describe, expect, it } from 'vitest'
import {
  bandFor,
  formatScaleValue,
  inTerm,
  normalizeMarks,
  ordinal,
  overallAverage,
  rankOf,
  scaleMax,
  subjectAverage,
  toScale,
  weightedPercent,
} from './grades'

const data = {
  assessments: [
    { id: 'a1', class_subject_id: 'l1', term_id: 't1', max_score: 50, weight: 2 },
    { id: 'a0', class_subject_id: 'l1', term_id: null, max_score: 0, weight: null },
  ],
  links: [{ id: 'l1', class_id: 'c1', subject_id: 'math' }],
  types: [
    { id: 'ca', weight: 40 },
    { id: 'ex', weight: 60 },
    { id: 'zero', weight: 0 },
    { id: 'neg', weight: -5 },
  ],
}

describe('normalizeMarks', () => {
  it('reads both mark shapes, with weight and maximum falling through in order', () => {
    const entries = normalizeMarks(
      [
        { id: 'm0', student_id: 's', score: null, subject_id: 'math' },
        { id: 'm1', student_id: 's', score: 40, assessment_id: 'a1', max_score: 10 },
        {
          id: 'm2',
          student_id: 's',
          score: 0,
          subject_id: 'fr',
          class_id: 'c2',
          term_id: 't2',
          assessment_type_id: 'zero',
          max_score: 10,
        },
        { id: 'm3', student_id: 's', score: '5', assessment_id: 'a0', assessment_type_id: 'neg' },
        { id: 'm4', student_id: 's', score: 7, assessment_id: 'gone' },
      ],
      data,
    )
    expect(entries).toEqual([
      // the assessment's maximum beats the mark's own; the link gives subject and class
      { id: 'm1', studentId: 's', subjectId: 'math', classId: 'c1', termId: 't1', score: 40, maxScore: 50, weight: 2 },
      // a type weight of 0 is present, so it becomes 1 rather than taking the assessment's
      { id: 'm2', studentId: 's', subjectId: 'fr', classId: 'c2', termId: 't2', score: 0, maxScore: 10, weight: 1 },
      // a maximum of 0 becomes 20; a negative type weight stays negative
      { id: 'm3', studentId: 's', subjectId: 'math', classId: 'c1', termId: null, score: 5, maxScore: 20, weight: -5 },
      // an assessment that no longer exists leaves the mark without a subject
      { id: 'm4', studentId: 's', subjectId: null, classId: null, termId: null, score: 7, maxScore: 20, weight: 1 },
    ])
  })
})

describe('averages', () => {
  const perTerm = normalizeMarks(
    [
      {
        id: '1',
        student_id: 's',
        subject_id: 'math',
        term_id: 't1',
        assessment_type_id: 'ca',
        score: 15,
        max_score: 20,
      },
      {
        id: '2',
        student_id: 's',
        subject_id: 'math',
        term_id: 't1',
        assessment_type_id: 'ex',
        score: 8,
        max_score: 10,
      },
      {
        id: '3',
        student_id: 's',
        subject_id: 'math',
        term_id: 't2',
        assessment_type_id: 'ex',
        score: 0,
        max_score: 10,
      },
      {
        id: '4',
        student_id: 's',
        subject_id: 'math',
        term_id: null,
        assessment_type_id: 'neg',
        score: 1,
        max_score: 10,
      },
      { id: '5', student_id: 'other', subject_id: 'math', term_id: 't1', assessment_type_id: 'ca', score: 0 },
    ],
    data,
  )

  it.each([
    ['t1', 78], // (75 × 40 + 80 × 60) / 100; the −5 weighted mark is left out
    ['t2', 0],
    ['', 48.75], // no term asked: every mark, (3000 + 4800 + 0) / 160
  ])('subject average in term %s is %s', (termId, expected) => {
    expect(subjectAverage(perTerm, { studentId: 's', subjectId: 'math', termId })).toBe(expected)
  })

  it('counts a mark without a term in every term', () => {
    expect([inTerm({ termId: null }, 't9'), inTerm({ termId: 't1' }, 't9'), inTerm({ termId: 't1' }, null)]).toEqual([
      true,
      false,
      true,
    ])
  })

  it('gives null, never a division by zero, when the weights sum to 0 or less', () => {
    expect(weightedPercent([])).toBeNull()
    expect(
      weightedPercent([
        { score: 5, maxScore: 10, weight: -1 },
        { score: 5, maxScore: 10, weight: 0 },
      ]),
    ).toBeNull()
    expect(subjectAverage(perTerm, { studentId: 's', subjectId: 'bio', termId: 't1' })).toBeNull()
  })

  it('weights subjects by coefficient, skipping subjects without an average', () => {
    expect(
      overallAverage([
        { coefficient: 2, average: 60 },
        { coefficient: 1, average: null },
        { coefficient: '0', average: 90 },
      ]),
    ).toBe(70)
    expect(
      overallAverage([
        { coefficient: 3, average: 50 },
        { coefficient: 1, average: 90 },
      ]),
    ).toBe(60)
    expect(overallAverage([{ coefficient: 1, average: null }])).toBeNull()
    expect(
      overallAverage([
        { coefficient: -1, average: 50 },
        { coefficient: 1, average: 70 },
      ]),
    ).toBeNull()
  })
})

const bands20 = [
  { grade: 'A', min_score: 16, max_score: 20 },
  { grade: 'B', min_score: 14, max_score: 15.99 },
  { grade: 'C', min_score: 10, max_score: 14 },
  { grade: 'F', min_score: 0, max_score: 9 },
]

describe('scale and bands', () => {
  it.each([
    [[{ max_score: 20 }, { max_score: 9 }], 20],
    [[{ max_score: 19.6 }], 20],
    [[{ max_score: '10' }], 10],
    [[{ max_score: 25 }], 100],
    [[{ max_score: 100 }], 100],
    [[], 100],
    [[{ max_score: 0 }, { max_score: 'x' }], 100],
    // a top that rounds to 0 would make every value 0: the scale falls back to 100
    [[{ max_score: 0.4 }], 100],
  ])('scaleMax of %j is %s', (bands, expected) => {
    expect(scaleMax(bands)).toBe(expected)
  })

  it('expresses percentages on the scale', () => {
    expect(toScale(12.5, bands20)).toBe(2.5)
    expect(toScale(73.33, [])).toBe(73.33)
    expect(toScale(null, bands20)).toBeNull()
  })

  it.each([
    [75, 'B'], // 15 on /20
    [80, 'A'], // 16: the bottom bound is inclusive
    [70, 'B'], // 14 is the top of C and the bottom of B: the higher band, listed first, wins
    [50, 'C'],
    [47.5, null], // 9.5 falls in the gap between F and C
    [0, 'F'],
    [null, null],
  ])('bandFor(%s) is %s', (percent, grade) => {
    expect(bandFor(percent, bands20)?.grade ?? null).toBe(grade)
  })

  it('finds no band without bands', () => {
    expect(bandFor(50, [])).toBeNull()
  })

  it('formats scaled values', () => {
    expect([formatScaleValue(15.5, 20), formatScaleValue(73.333), formatScaleValue(null, 20)]).toEqual([
      '15.50 / 20',
      '73.33 / 100',
      '—',
    ])
  })
})

describe('ranks', () => {
  it('shares places between equal values and skips the next', () => {
    const values = [90, null, 70, 70, 60]
    expect(values.map((v) => rankOf(v, values))).toEqual([1, null, 2, 2, 4])
    expect([85, 85, 80].map((v) => rankOf(v, [90, 85, 85, 80]))).toEqual([2, 2, 4])
  })

  it.each([
    [1, '1st'],
    [2, '2nd'],
    [3, '3rd'],
    [4, '4th'],
    [11, '11th'],
    [12, '12th'],
    [13, '13th'],
    [21, '21st'],
    [22, '22nd'],
    [23, '23rd'],
    [101, '101st'],
    [111, '111th'],
    [112, '112th'],
  ])('ordinal(%s) is %s', (n, text) => {
    expect(ordinal(n)).toBe(text)
  })
})
