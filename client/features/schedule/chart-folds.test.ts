import { describe, expect, it } from 'vitest'
import type { TimetableSlot } from '../academics/timetable-rules'
import { classLoadByTeacher, classesPerDay, slotsInRange, studentsByGrade, upcomingEntries } from './chart-folds'
import { buildScheduleRange } from './schedule-range'

const WEDNESDAY = new Date(2026, 11, 16)

let next = 0
function slot(day: number, start: string, teacher: [string, string] | null = null): TimetableSlot {
  next += 1
  return {
    id: `s${next}`,
    class_id: 'c1',
    subject_id: null,
    teacher_id: teacher?.[0] ?? null,
    term_id: null,
    day_of_week: day,
    start_time: start,
    end_time: '23:00',
    room: null,
    teachers: teacher ? { id: teacher[0], full_name: teacher[1] } : null,
  }
}

describe('studentsByGrade', () => {
  it('trims grades, counts missing ones under the ungraded label and sorts digit runs as numbers', () => {
    const groups = [
      { grade_level: 'Grade 10', count: 1 },
      { grade_level: ' Grade 2 ', count: 3 },
      { grade_level: '', count: 1 },
      { grade_level: null, count: 4 },
      { grade_level: 'Grade 2', count: 2 },
    ]
    expect(studentsByGrade(groups, 'Unassigned grade')).toEqual([
      { name: 'Grade 2', value: 5 },
      { name: 'Grade 10', value: 1 },
      { name: 'Unassigned grade', value: 5 },
    ])
    expect(studentsByGrade([], 'Unassigned grade')).toEqual([])
  })
})

describe('classLoadByTeacher', () => {
  it('keeps the six busiest, ties in order of first appearance, unassigned periods together', () => {
    const slots = [
      ...Array.from({ length: 8 }, (_, i) => slot(1, '08:00', [`t${i}`, `Teacher ${i}`])),
      slot(2, '08:00', ['t7', 'Teacher 7']),
      slot(2, '09:00', ['t5', 'Teacher 5']),
      slot(3, '08:00'),
      slot(3, '09:00'),
      slot(3, '10:00'),
    ]
    expect(classLoadByTeacher(slots, 'Unassigned')).toEqual([
      { name: 'Unassigned', value: 3 },
      { name: 'Teacher 5', value: 2 },
      { name: 'Teacher 7', value: 2 },
      { name: 'Teacher 0', value: 1 },
      { name: 'Teacher 1', value: 1 },
      { name: 'Teacher 2', value: 1 },
    ])
  })

  it('keeps two teachers of the same name apart', () => {
    const slots = [
      slot(1, '08:00', ['a', 'Jean Mbarga']),
      slot(1, '09:00', ['b', 'Jean Mbarga']),
      slot(2, '08:00', ['a', 'Jean Mbarga']),
    ]
    expect(classLoadByTeacher(slots, 'Unassigned')).toEqual([
      { name: 'Jean Mbarga', value: 2 },
      { name: 'Jean Mbarga', value: 1 },
    ])
  })
})

describe('range folds', () => {
  const slots = [slot(1, '10:00'), slot(1, '08:00'), slot(3, '09:00'), slot(6, '')]

  it('in day mode count only that weekday, with one bar named by the given label', () => {
    const range = buildScheduleRange(WEDNESDAY, 'day')
    const inRange = slotsInRange(slots, range)
    expect(inRange.map((s) => s.day_of_week)).toEqual([3])
    expect(classesPerDay(inRange, range, () => 'Wed 16')).toEqual([{ name: 'Wed 16', value: 1 }])
  })

  it('in week mode give one bar per date with its English short day name', () => {
    const range = buildScheduleRange(WEDNESDAY, 'next7')
    expect(classesPerDay(slotsInRange(slots, range), range, () => 'unused')).toEqual([
      { name: 'Wed', value: 1 },
      { name: 'Thu', value: 0 },
      { name: 'Fri', value: 0 },
      { name: 'Sat', value: 1 },
      { name: 'Sun', value: 0 },
      { name: 'Mon', value: 2 },
      { name: 'Tue', value: 0 },
    ])
  })

  it('list a period once per matching date, by start text, keyed by period and date', () => {
    const range = buildScheduleRange(new Date(2026, 11, 7), 'day')
    const twoWeeks = { ...range, dates: [new Date(2026, 11, 7), new Date(2026, 11, 8), new Date(2026, 11, 14)] }
    const entries = upcomingEntries(slots, twoWeeks)
    expect(entries.map((entry) => [entry.date.getDate(), entry.slot.start_time])).toEqual([
      [7, '08:00'],
      [7, '10:00'],
      [14, '08:00'],
      [14, '10:00'],
    ])
    expect(new Set(entries.map((entry) => entry.key)).size).toBe(4)
  })
})
