/** The date range of the administrator home's schedule, built around an anchor day. */

export type ScheduleMode = 'day' | 'week' | 'next7'

export const SCHEDULE_MODES: readonly ScheduleMode[] = ['day', 'week', 'next7']

export interface ScheduleRange {
  mode: ScheduleMode
  start: Date
  end: Date
  dates: Date[]
  /** Distinct weekday numbers of `dates` (0 = Sunday), ascending. */
  dayIndexes: number[]
}

export function localMidnight(date: Date): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate())
}

/** By calendar day in local time, so a daylight-saving change never moves the result off midnight. */
export function addDays(date: Date, days: number): Date {
  const next = localMidnight(date)
  next.setDate(next.getDate() + days)
  return next
}

export function buildScheduleRange(anchor: Date, mode: ScheduleMode): ScheduleRange {
  const day = localMidnight(anchor)
  const start = mode === 'week' ? addDays(day, -day.getDay()) : day
  const count = mode === 'day' ? 1 : 7
  const dates = Array.from({ length: count }, (_, i) => addDays(start, i))
  const dayIndexes = [...new Set(dates.map((date) => date.getDay()))].sort((a, b) => a - b)
  return { mode, start, end: dates[dates.length - 1] ?? start, dates, dayIndexes }
}

export function shiftScheduleAnchor(anchor: Date, mode: ScheduleMode, steps: number): Date {
  return addDays(anchor, (mode === 'day' ? 1 : 7) * steps)
}

/** Without a locale the browser's own is used. */
export function scheduleRangeLabel(range: ScheduleRange, locale?: string): string {
  if (range.mode === 'day') {
    return range.start.toLocaleDateString(locale, { weekday: 'short', day: 'numeric', month: 'short', year: 'numeric' })
  }
  const start = range.start.toLocaleDateString(locale, { day: 'numeric', month: 'short' })
  const end = range.end.toLocaleDateString(locale, { day: 'numeric', month: 'short', year: 'numeric' })
  return `${start} – ${end}`
}
