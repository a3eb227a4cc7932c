import { describe, expect, it } from 'vitest'
import { DAY_NAMES, bandForScore, formatMoney, formatTime } from './format'

describe('formatMoney', () => {
  it.each([
    [12345.6, 'XAF 12,346'],
    [null, 'XAF 0'],
    [undefined, 'XAF 0'],
    ['1500', 'XAF 1,500'],
    [-2500, 'XAF -2,500'],
    [0.5, 'XAF 1'],
    [2.5, 'XAF 3'],
    ['abc', 'XAF NaN'],
    [1234567, 'XAF 1,234,567'],
  ])('%s gives %s', (amount, expected) => {
    expect(formatMoney(amount)).toBe(expected)
  })

  it('puts a given currency first', () => {
    expect(formatMoney(10, 'EUR')).toBe('EUR 10')
  })
})

describe('bandForScore', () => {
  const bands = [
    { name: 'C', min_score: 10, max_score: 11.99 },
    { name: 'B', min_score: '12', max_score: '13.99' },
    { name: 'B-overlap', min_score: 12, max_score: 20 },
  ]
  it.each([
    [10, 'C'],
    [11.99, 'C'],
    [11.995, null],
    [12, 'B'],
    [13.99, 'B'],
    [15, 'B-overlap'],
    [9.99, null],
    [null, null],
    [undefined, null],
  ])('%s falls in %s', (score, expected) => {
    expect(bandForScore(score, bands)?.name ?? null).toBe(expected)
  })
})

describe('formatTime', () => {
  it.each([
    ['14:05:00', '2:05 PM'],
    ['00:30', '12:30 AM'],
    ['12:00', '12:00 PM'],
    ['11:59', '11:59 AM'],
    ['09:07:59', '9:07 AM'],
    [null, '—'],
    ['', '—'],
  ])('%s shows as %s', (time, expected) => {
    expect(formatTime(time)).toBe(expected)
  })

  it('names the days from Sunday', () => {
    expect([DAY_NAMES[0], DAY_NAMES[1], DAY_NAMES[6]]).toEqual(['Sunday', 'Monday', 'Saturday'])
  })
})
