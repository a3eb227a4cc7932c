import { describe, expect, it } from 'vitest'
import { classAverageText, reportsSubtitle, subjectBand } from './reports-summary'

describe("the reports page's line and grades", () => {
  it.each([
    [
      { classLabel: 'Form 1A', termName: 'Term 2', learners: '24 learners', classAverage: 'Class average 13.40' },
      'Form 1A · Term 2 · 24 learners · Class average 13.40',
    ],
    [{ classLabel: 'Select a class', termName: null, learners: null, classAverage: null }, 'Select a class'],
    [{ classLabel: 'Form 1A', termName: null, learners: '0 learners', classAverage: null }, 'Form 1A · 0 learners'],
  ])('subtitle %#', (parts, expected) => expect(reportsSubtitle(parts)).toBe(expected))

  it.each([
    [13.404, '13.40'],
    [13.406, '13.41'],
    [0, '0.00'],
    [null, null],
  ])('class average %s', (average, expected) => expect(classAverageText(average)).toBe(expected))

  const tenBands = [
    { grade: 'A', min_score: 8, max_score: 10 },
    { grade: 'B', min_score: 5, max_score: 7.99 },
    { grade: 'C', min_score: 0, max_score: 4.99 },
  ]
  it.each([
    ['15/20 is 7.5 on a /10 scale', 15, 'B'],
    ['16/20 is 8 on a /10 scale', 16, 'A'],
    ['0 is a grade', 0, 'C'],
    ['no average, no grade', null, undefined],
  ])('%s', (_, average, grade) => expect(subjectBand(average, 10, tenBands)?.grade).toBe(grade))
})
