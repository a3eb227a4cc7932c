/** Per-class figures, the list's filters and the classes CSV, as pure functions of the rows read. */
import { csvText } from '../../data/values/csv'
import { DAY_NAMES, formatTime } from '../../data/values/format'
import type { DataRecord } from '../../data/store/mirror-query'
import { wholePercent } from '../../data/values/rounding'
import { tallyStatus } from './attendance-counts'
import type { StatusCount } from '../assessment/attendance/attendance-model'

export interface ClassCount {
  class_id?: unknown
  count: number
}

export type ClassStatusCount = StatusCount & { class_id?: unknown }

export interface ClassInsight {
  students: number
  subjects: string[]
  records: number
  present: number
  attendanceRate: number | null
}

/** Per-class figures from grouped counts: enrolments per class and attendance per class and status. */
export function buildClassInsights(
  enrolmentCounts: readonly ClassCount[],
  attendanceCounts: readonly ClassStatusCount[],
  classSubjects: readonly DataRecord[],
): Map<string, ClassInsight> {
  const insights = new Map<string, ClassInsight>()
  const entry = (classId: unknown) => {
    const key = String(classId)
    let insight = insights.get(key)
    if (!insight) {
      insight = { students: 0, subjects: [], records: 0, present: 0, attendanceRate: null }
      insights.set(key, insight)
    }
    return insight
  }
  for (const row of enrolmentCounts) entry(row.class_id).students += Number(row.count) || 0
  for (const row of classSubjects) {
    const name = (row.subjects as DataRecord | null | undefined)?.name
    if (typeof name === 'string' && name !== '') entry(row.class_id).subjects.push(name)
  }
  for (const row of attendanceCounts) tallyStatus(entry(row.class_id), row)
  for (const insight of insights.values()) insight.attendanceRate = wholePercent(insight.present, insight.records)
  return insights
}

export interface ClassSchedule {
  day_of_week?: unknown
  start_time?: unknown
  end_time?: unknown
}

const timeText = (value: unknown) => (typeof value === 'string' && value !== '' ? value : null)

export function dayName(day: unknown): string | null {
  return day === null || day === undefined || day === '' ? null : (DAY_NAMES[Number(day)] ?? null)
}

/** "Monday · 8:00 AM – 9:00 AM", "Monday" without times, null without a day. */
export function scheduleLabel(klass: ClassSchedule): string | null {
  const day = dayName(klass.day_of_week)
  if (!day) return null
  const times = [timeText(klass.start_time), timeText(klass.end_time)].filter((time): time is string => time !== null)
  return times.length ? `${day} · ${times.map(formatTime).join(' – ')}` : day
}

export function teacherName(klass: DataRecord): string | null {
  const name = (klass.teachers as DataRecord | null | undefined)?.full_name
  return typeof name === 'string' ? name : null
}

export interface ClassFilters {
  search: string
  /** "all", "none" or a weekday 0 to 6 as text. */
  day: string
  /** "all", "unassigned" or a teacher id. */
  teacher: string
}

export function filterClasses(
  classes: readonly DataRecord[],
  insights: ReadonlyMap<string, ClassInsight>,
  filters: ClassFilters,
): DataRecord[] {
  const needle = filters.search.trim().toLowerCase()
  return classes.filter((klass) => {
    const day = klass.day_of_week === null || klass.day_of_week === undefined ? 'none' : String(klass.day_of_week)
    if (filters.day !== 'all' && filters.day !== day) return false
    if (filters.teacher === 'unassigned' && klass.teacher_id) return false
    if (filters.teacher !== 'all' && filters.teacher !== 'unassigned' && klass.teacher_id !== filters.teacher)
      return false
    if (!needle) return true
    const subjects = insights.get(String(klass.id))?.subjects ?? []
    const text = [klass.name ?? '', subjects.join(' '), klass.room ?? '', teacherName(klass) ?? ''].join(' ')
    return text.toLowerCase().includes(needle)
  })
}

/** Teachers see their homeroom and subject classes; every other role sees all. */
export function visibleClasses(
  role: string | null,
  classes: readonly DataRecord[],
  myClassIds: ReadonlySet<string>,
): DataRecord[] {
  return role === 'teacher' ? classes.filter((klass) => myClassIds.has(String(klass.id))) : [...classes]
}

export const CLASSES_CSV_HEADER = [
  'Class',
  'Homeroom teacher',
  'Room',
  'Schedule',
  'Students',
  'Subjects',
  'Attendance %',
] as const

export function classesCsv(classes: readonly DataRecord[], insights: ReadonlyMap<string, ClassInsight>): string {
  return csvText(
    CLASSES_CSV_HEADER,
    classes.map((klass) => {
      const insight = insights.get(String(klass.id))
      return [
        klass.name,
        teacherName(klass),
        klass.room,
        scheduleLabel(klass),
        insight?.students ?? 0,
        (insight?.subjects ?? []).join(' | '),
        insight?.attendanceRate,
      ]
    }),
  )
}
