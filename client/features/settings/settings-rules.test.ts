import { describe, expect, it } from 'vitest'
import {
  bandValues,
  isValidWeight,
  numberOrZero,
  termValues,
  termsOfYear,
  totalWeight,
  yearValues,
} from './settings-rules'

describe('settings rules', () => {
  it.each([
    ['', 0],
    ['  ', 0],
    ['abc', 0],
    ['12.5', 12.5],
    [null, 0],
  ])('numberOrZero(%o) is %o', (input, expected) => {
    expect(numberOrZero(input)).toBe(expected)
  })

  it.each([
    ['40', true],
    ['0.01', true],
    ['0', false],
    ['-5', false],
    ['', false],
    ['ten', false],
  ])('weight %o is valid: %o', (input, expected) => {
    expect(isValidWeight(input)).toBe(expected)
  })

  it('totals the weights, a weight that is not a number counting 0', () => {
    expect(totalWeight([{ weight: 40 }, { weight: 30 }, { weight: 30 }])).toBe(100)
    // Loose rows on purpose: a textual weight must still count, a wrong one as 0.
    const loose = [{ weight: 40 }, { weight: '30' }, { weight: 'x' }] as unknown as { weight: number }[]
    expect(totalWeight(loose)).toBe(70)
    expect(totalWeight([{ weight: 33.33 }, { weight: 33.33 }, { weight: 33.34 }])).toBe(100)
  })

  it('makes only the first year current and stores blanks as null', () => {
    expect(yearValues({ name: ' 2026/2027 ', start: '', end: '2027-07-31' }, 's1', 0)).toEqual({
      school_id: 's1',
      name: '2026/2027',
      start_date: null,
      end_date: '2027-07-31',
      is_current: true,
    })
    expect(yearValues({ name: '2027/2028', start: '', end: '' }, 's1', 1).is_current).toBe(false)
  })

  it('adds a term to the chosen year only when the school, year and name are known', () => {
    expect(termValues({ name: ' Term 1 ', start: '2026-09-01', end: '' }, 's1', 'y1')).toEqual({
      school_id: 's1',
      academic_year_id: 'y1',
      name: 'Term 1',
      start_date: '2026-09-01',
      end_date: null,
    })
    const draft = { name: 'Term 1', start: '', end: '' }
    expect(termValues({ ...draft, name: '   ' }, 's1', 'y1')).toBeNull()
    expect(termValues(draft, null, 'y1')).toBeNull()
    expect(termValues(draft, 's1', '')).toBeNull()
  })

  it('stores bands as entered, a blank remark as null', () => {
    expect(bandValues({ min: '16', max: '', grade: ' A ', remark: '  ' }, 's1')).toEqual({
      school_id: 's1',
      grade: 'A',
      min_score: 16,
      max_score: 0,
      remark: null,
    })
  })

  it('lists the terms of one year', () => {
    expect(
      termsOfYear(
        [
          { id: 't1', academic_year_id: 'y1' },
          { id: 't2', academic_year_id: 'y2' },
        ],
        'y1',
      ),
    ).toEqual([{ id: 't1', academic_year_id: 'y1' }])
  })
})
