import { describe, expect, it } from 'vitest'
import { rankStudents } from './gradebook-model'
import {
  assessmentMax,
  chosenOrFirst,
  gradebookFigures,
  linkLabel,
  scaledText,
  sortLinks,
  storedAssessmentScores,
} from './gradebook-page-model'

const link = (id: string, className: string | null, subject: string) => ({
  id,
  classes: className === null ? null : { name: className },
  subjects: { name: subject },
})

describe('the class subjects to choose from', () => {
  it('lists by class with numbers in order, then by subject, whatever order they arrive in', () => {
    const links = [
      link('1', 'Form 10', 'Biology'),
      link('2', 'Form 2', 'Maths'),
      link('3', 'Form 2', 'Art'),
      link('4', null, 'History'),
    ]
    expect(sortLinks(links).map((l) => l.id)).toEqual(['4', '3', '2', '1'])
    expect(sortLinks(undefined)).toEqual([])
  })

  it('opens on the first when nothing is chosen or the chosen one is gone', () => {
    const links = [link('a', 'Form 1', 'Art'), link('b', 'Form 1', 'Maths')]
    expect(chosenOrFirst(links, 'b')?.id).toBe('b')
    expect(chosenOrFirst(links, '')?.id).toBe('a')
    expect(chosenOrFirst(links, 'deleted')?.id).toBe('a')
    expect(chosenOrFirst([], 'b')).toBeUndefined()
  })

  it.each([
    ['class and subject', link('a', 'Form 1A', 'Maths'), 'Form 1A Maths'],
    ['a class without a name', link('a', null, 'Maths'), 'Class Maths'],
    ['no class subject', undefined, ''],
  ])('labels %s', (_name, chosen, label) => {
    expect(linkLabel(chosen, 'Class')).toBe(label)
  })
})

describe('the chosen assessment', () => {
  it.each([
    ['its stored maximum', { id: 'a', max_score: 50 }, 50],
    ['a maximum stored as text', { id: 'a', max_score: '12.5' }, 12.5],
    ['20 for a maximum of 0', { id: 'a', max_score: 0 }, 20],
    ['20 for no maximum', { id: 'a', max_score: null }, 20],
    ['20 for no assessment', undefined, 20],
  ])('is marked out of %s', (_name, assessment, max) => {
    expect(assessmentMax(assessment)).toBe(max)
  })

  it("shows only that assessment's stored scores, a stored empty mark as an empty field", () => {
    const marks = [
      { assessment_id: 'a', student_id: 's1', score: 14.5 },
      { assessment_id: 'a', student_id: 's2', score: null },
      { assessment_id: 'b', student_id: 's3', score: 9 },
      { assessment_id: 'a', student_id: 's4', score: 0 },
    ]
    expect(storedAssessmentScores(marks, 'a')).toEqual({ s1: '14.5', s2: '', s4: '0' })
    expect(storedAssessmentScores(marks, '')).toEqual({})
  })
})

describe('the figures over the ranking', () => {
  const roster = ['a', 'b', 'c', 'd'].map((id) => ({ id, first_name: id, last_name: 'X' }))
  const test = { id: 't', max_score: 20, weight: 1 }
  // 50 % is the pass mark exactly; 49.5 % is just under it; d has no mark.
  const marks = [
    { assessment_id: 't', student_id: 'a', score: 18 },
    { assessment_id: 't', student_id: 'b', score: 10 },
    { assessment_id: 't', student_id: 'c', score: 9.9 },
  ]
  const ranking = rankStudents(roster, [test], marks)

  it.each([
    ['a /20 school', [{ max_score: 20 }, { max_score: 9.99 }]],
    ['a percentage school', [{ max_score: 100 }]],
    ['a school without bands', []],
  ])('counts those at or above half the scale, among those with an average, on %s', (_name, bands) => {
    const figures = gradebookFigures(ranking, bands)
    expect(figures.withAverage.map((row) => row.student.id)).toEqual(['a', 'b', 'c'])
    expect(figures.atOrAbove).toBe(2)
    expect(figures.average).toBe(63.17)
  })

  it('has nothing to count before any mark', () => {
    expect(gradebookFigures(rankStudents(roster, [test], []), [])).toEqual({
      average: null,
      withAverage: [],
      atOrAbove: 0,
    })
  })

  it.each([
    [75, [{ max_score: 20 }], '15/20'],
    [63.17, [], '63.17/100'],
    [null, [{ max_score: 20 }], '—'],
  ])('shows %s%% as %s', (value, bands, text) => {
    expect(scaledText(value, bands)).toBe(text)
  })
})
