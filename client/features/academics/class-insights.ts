/** Per-class figures, the list's filters and the classes CSV, as pure functions of the rows read. */
import { csvText } from '../../data/values/csv'
import { DAY_NAMES, formatTime } from '../../data/values/format'
import type { Row } from '../../data/schema/database'
import { wholePercent } from '../../data/values/rounding'
import { tallyStatus } from './attendance-counts'
import type { StatusCount } from '../assessment/attendance/attendance-model'

/** A grouped count of a class's rows (enrolments, attendance records). */
export type ClassCount = Pick<Row<'enrollments'>, 'class_id'> & { count: number }

export type ClassStatusCount = StatusCount & Pick<Row<'attendance'>, 'class_id'>

/** A class subject with the subject's name. */
export type ClassSubjectName = Pick<Row<'class_subjects'>, 'class_id'> & {
  subjects: Pick<Row<'subjects'>, 'name'> | null
}

/** A class's homeroom teacher, as the classes read embeds it. */
export interface TeacherEmbed {
  teachers: Pick<Row<'teachers'>, 'full_name'> | null
}

/** What the classes list filters, shows and exports of a class. */
export type ClassListRow = Pick<Row<'classes'>, 'id' | 'name' | 'room' | 'teacher_id'> & ClassSchedule & TeacherEmbed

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
  classSubjects: readonly ClassSubjectName[],
): Map<string, ClassInsight> {
  const insights = new Map<string, ClassInsight>()
  const entry = (classId: string) => {
    let insight = insights.get(classId)
    if (!insight) {
      insight = { students: 0, subjects: [], records: 0, present: 0, attendanceRate: null }
      insights.set(classId, insight)
    }
    return insight
  }
  for (const row of enrolmentCounts) entry(row.class_id).students += row.count
  for (const row of classSubjects) {
    const name = row.subjects?.name
    if (name) entry(row.class_id).subjects.push(name)
  }
  for (const row of attendanceCounts) tallyStatus(entry(row.class_id), row)
  for (const insight of insights.values()) insight.attendanceRate = wholePercent(insight.present, insight.records)
  return insights
}

export type ClassSchedule = Pick<Row<'classes'>, 'day_of_week' | 'start_time' | 'end_time'>

const timeText = (value: string | null) => (value ? value : null)

export function dayName(day: number | null): string | null {
  return day === null ? null : (DAY_NAMES[day] ?? null)
}

/** "Monday · 8:00 AM – 9:00 AM", "Monday" without times, null without a day. */
export function scheduleLabel(klass: ClassSchedule): string | null {
  const day = dayName(klass.day_of_week)
  if (!day) return null
  const times = [timeText(klass.start_time), timeText(klass.end_time)].filter((time): time is string => time !== null)
  return times.length ? `${day} · ${times.map(formatTime).join(' – ')}` : day
}

export function teacherName(klass: TeacherEmbed): string | null {
  return klass.teachers?.full_name ?? null
}

export interface ClassFilters {
  search: string
  /** "all", "none" or a weekday 0 to 6 as text. */
  day: string
  /** "all", "unassigned" or a teacher id. */
  teacher: string
}

export function filterClasses<C extends ClassListRow>(
  classes: readonly C[],
  insights: ReadonlyMap<string, ClassInsight>,
  filters: ClassFilters,
): C[] {
  const needle = filters.search.trim().toLowerCase()
  return classes.filter((klass) => {
    const day = String(klass.day_of_week ?? 'none')
    if (filters.day !== 'all' && filters.day !== day) return false
    if (filters.teacher === 'unassigned' && klass.teacher_id) return false
    if (filters.teacher !== 'all' && filters.teacher !== 'unassigned' && klass.teacher_id !== filters.teacher)
      return false
    if (!needle) return true
    const subjects = insights.get(klass.id)?.subjects ?? []
    const text = [klass.name, subjects.join(' '), klass.room ?? '', teacherName(klass) ?? ''].join(' ')
    return text.toLowerCase().includes(needle)
  })
}

/** Teachers see their homeroom and subject classes; every other role sees all. */
export function visibleClasses<C extends Pick<Row<'classes'>, 'id'>>(
  role: string | null,
  classes: readonly C[],
  myClassIds: ReadonlySet<string>,
): C[] {
  return role === 'teacher' ? classes.filter((klass) => myClassIds.has(klass.id)) : [...classes]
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

export function classesCsv(classes: readonly ClassListRow[], insights: ReadonlyMap<string, ClassInsight>): string {
  return csvText(
    CLASSES_CSV_HEADER,
    classes.map((klass) => {
      const insight = insights.get(klass.id)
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
