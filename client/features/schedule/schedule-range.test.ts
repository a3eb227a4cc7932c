import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { buildScheduleRange, scheduleRangeLabel, shiftScheduleAnchor, type ScheduleMode } from './schedule-range'

// A zone with daylight-saving changes: clocks go back on Sunday 25 October 2026 and forward on
// Sunday 29 March 2026.
const zone = process.env.TZ
beforeAll(() => {
  process.env.TZ = 'Europe/Paris'
})
afterAll(() => {
  process.env.TZ = zone
})

const day = (text: string) => {
  const [y, m, d] = text.split('-').map(Number)
  return new Date(y!, m! - 1, d, 15, 30)
}
const iso = (date: Date) =>
  `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`

describe('buildScheduleRange', () => {
  it('runs in a zone whose clocks change inside the tested weeks', () => {
    expect(day('2026-10-24').getTimezoneOffset()).not.toBe(day('2026-10-26').getTimezoneOffset())
  })

  it.each<[string, ScheduleMode, string, string, number[]]>([
    ['2026-12-16', 'week', '2026-12-13', '2026-12-19', [0, 1, 2, 3, 4, 5, 6]],
    ['2026-12-16', 'next7', '2026-12-16', '2026-12-22', [0, 1, 2, 3, 4, 5, 6]],
    ['2026-12-16', 'day', '2026-12-16', '2026-12-16', [3]],
    ['2026-12-13', 'week', '2026-12-13', '2026-12-19', [0, 1, 2, 3, 4, 5, 6]],
    ['2026-10-28', 'week', '2026-10-25', '2026-10-31', [0, 1, 2, 3, 4, 5, 6]],
    ['2026-03-27', 'next7', '2026-03-27', '2026-04-02', [0, 1, 2, 3, 4, 5, 6]],
  ])('%s in %s mode runs from %s to %s', (anchor, mode, start, end, dayIndexes) => {
    const range = buildScheduleRange(day(anchor), mode)
    expect([iso(range.start), iso(range.end)]).toEqual([start, end])
    expect(range.dayIndexes).toEqual(dayIndexes)
    expect(range.dates).toHaveLength(mode === 'day' ? 1 : 7)
    // Every date stays on local midnight, across the clock changes too.
    for (const date of range.dates) expect([date.getHours(), date.getMinutes()]).toEqual([0, 0])
    expect(new Set(range.dates.map(iso)).size).toBe(range.dates.length)
  })
})

describe('shiftScheduleAnchor', () => {
  it.each<[string, ScheduleMode, number, string]>([
    ['2026-12-16', 'day', 1, '2026-12-17'],
    ['2026-12-16', 'day', -1, '2026-12-15'],
    ['2026-12-16', 'week', 1, '2026-12-23'],
    ['2026-12-16', 'next7', -1, '2026-12-09'],
    ['2026-10-24', 'day', 1, '2026-10-25'],
    ['2026-10-25', 'day', 1, '2026-10-26'],
    ['2026-10-21', 'week', 1, '2026-10-28'],
    ['2026-03-29', 'day', -1, '2026-03-28'],
    ['2026-03-25', 'next7', 1, '2026-04-01'],
  ])('%s in %s mode, %i step, gives %s at midnight', (anchor, mode, steps, expected) => {
    const next = shiftScheduleAnchor(day(anchor), mode, steps)
    expect(iso(next)).toBe(expected)
    expect(next.getHours()).toBe(0)
  })
})

describe('scheduleRangeLabel', () => {
  it.each<[ScheduleMode, string, string]>([
    ['day', 'en', 'Wed, Dec 16, 2026'],
    ['week', 'en', 'Dec 13 – Dec 19, 2026'],
    ['day', 'fr', 'mer. 16 déc. 2026'],
    ['week', 'fr', '13 déc. – 19 déc. 2026'],
  ])('%s in %s', (mode, locale, expected) => {
    expect(scheduleRangeLabel(buildScheduleRange(day('2026-12-16'), mode), locale)).toBe(expected)
  })
})
