/** The data of the home's three charts and upcoming list, folded from students and periods. */
import { DAY_NAMES } from '../../data/values/format'
import type { TimetableSlot } from '../academics/timetable-rules'
import type { ScheduleRange } from './schedule-range'

export interface ChartPoint {
  name: string
  value: number
}

export function slotsInRange<T extends Pick<TimetableSlot, 'day_of_week'>>(
  slots: readonly T[],
  range: ScheduleRange,
): T[] {
  const days = new Set(range.dayIndexes)
  return slots.filter((slot) => days.has(Number(slot.day_of_week)))
}

const GRADE_COLLATOR = new Intl.Collator(undefined, { numeric: true })

/**
 * Students counted by grade, from the counts of each stored grade: by trimmed grade, a missing grade
 * under `ungradedLabel`; digit runs sort as numbers.
 */
export function studentsByGrade(
  groups: readonly { grade_level?: unknown; count: number }[],
  ungradedLabel: string,
): ChartPoint[] {
  const counts = new Map<string, number>()
  for (const group of groups) {
    const grade = typeof group.grade_level === 'string' ? group.grade_level.trim() : ''
    const name = grade || ungradedLabel
    counts.set(name, (counts.get(name) ?? 0) + (Number(group.count) || 0))
  }
  return [...counts].map(([name, value]) => ({ name, value })).sort((a, b) => GRADE_COLLATOR.compare(a.name, b.name))
}

/**
 * Periods per teacher, grouped by teacher id (two teachers of one name stay apart) and
 * labelled by name; busiest first, ties in order of first appearance, at most `limit`.
 */
export function classLoadByTeacher(
  slots: readonly (Pick<TimetableSlot, 'teacher_id'> & { teachers?: { full_name: string } | null })[],
  unassignedLabel: string,
  limit = 6,
): ChartPoint[] {
  const groups = new Map<string, ChartPoint>()
  for (const slot of slots) {
    const key = slot.teacher_id ?? ''
    const group = groups.get(key)
    if (group) group.value += 1
    else groups.set(key, { name: (slot.teacher_id && slot.teachers?.full_name) || unassignedLabel, value: 1 })
  }
  // Array.prototype.sort is stable, so equal counts keep their first-appearance order.
  return [...groups.values()].sort((a, b) => b.value - a.value).slice(0, limit)
}

/** One bar per date of the range: the periods on that weekday. */
export function classesPerDay(
  slots: readonly Pick<TimetableSlot, 'day_of_week'>[],
  range: ScheduleRange,
  dayLabel: (date: Date) => string,
): ChartPoint[] {
  return range.dates.map((date) => ({
    name: range.mode === 'day' ? dayLabel(date) : (DAY_NAMES[date.getDay()] ?? '').slice(0, 3),
    value: slots.filter((slot) => Number(slot.day_of_week) === date.getDay()).length,
  }))
}

export interface UpcomingEntry<T> {
  key: string
  date: Date
  slot: T
}

/** For each date of the range, that weekday's periods by start text; a period repeats once per matching date. */
export function upcomingEntries<T extends Pick<TimetableSlot, 'id' | 'day_of_week' | 'start_time'>>(
  slots: readonly T[],
  range: ScheduleRange,
): UpcomingEntry<T>[] {
  const startOf = (slot: T) => slot.start_time ?? ''
  return range.dates.flatMap((date) =>
    slots
      .filter((slot) => Number(slot.day_of_week) === date.getDay())
      .sort((a, b) => (startOf(a) < startOf(b) ? -1 : startOf(a) > startOf(b) ? 1 : 0))
      .map((slot) => ({ key: `${slot.id}-${date.getTime()}`, date, slot })),
  )
}
