// The teachers directory's data rules: insights, filters, figures, the form and the export.
import { csvFileName, csvText, downloadText } from '../../../data/values/csv'
import { wholePercent } from '../../../data/values/rounding'
import type { Row } from '../../../data/schema/database'
import { tallyStatus } from '../../academics/attendance-counts'
import type { AttendanceTally } from '../../academics/attendance-counts'
import type { ClassCount, ClassStatusCount } from '../../academics/class-insights'

export interface Teacher {
  id: string
  full_name: string
  email: string | null
  phone: string | null
  subject: string | null
  profile_id: string | null
}

export interface TeacherInsight {
  classes: number
  scheduled: number
  students: number
  records: number
  present: number
  attendanceRate: number | null
}

export type TeacherInsightMap = Map<string, TeacherInsight>

/** A teacher's periods in one class in one term, counted where the rows are. */
export type PeriodCount = Pick<Row<'timetable_slots'>, 'class_id' | 'teacher_id'> & { count: number }

/** A period filed under another term is not taught this week; one filed under no term always is. */
export function thisTermsPeriods<P extends Pick<Row<'timetable_slots'>, 'term_id'>>(
  periods: readonly P[],
  termId: string | null,
): P[] {
  return periods.filter((period) => !termId || !period.term_id || String(period.term_id) === termId)
}

/**
 * Per teacher: the classes they teach (their homeroom classes, the classes of their timetable
 * periods and of the class subjects they are given), the periods they teach on the timetable,
 * the learners of those classes (one per enrolment) and those classes' attendance.
 */
export function buildTeacherInsights(
  classes: readonly Pick<Row<'classes'>, 'id' | 'teacher_id'>[],
  enrolmentCounts: readonly ClassCount[],
  attendanceCounts: readonly ClassStatusCount[],
  periods: readonly PeriodCount[] = [],
  classSubjects: readonly Pick<Row<'class_subjects'>, 'class_id' | 'teacher_id'>[] = [],
): TeacherInsightMap {
  const taught = new Map<string, Set<string>>()
  const scheduled = new Map<string, number>()
  const teach = (teacherId: string | null, classId: string | null) => {
    if (!teacherId || !classId) return
    const set = taught.get(teacherId) ?? new Set<string>()
    set.add(classId)
    taught.set(teacherId, set)
  }
  for (const klass of classes) teach(klass.teacher_id, klass.id)
  for (const link of classSubjects) teach(link.teacher_id, link.class_id)
  for (const period of periods) {
    if (!period.teacher_id) continue
    teach(period.teacher_id, period.class_id)
    scheduled.set(period.teacher_id, (scheduled.get(period.teacher_id) ?? 0) + (Number(period.count) || 0))
  }
  const learners = new Map<string, number>()
  for (const row of enrolmentCounts) learners.set(String(row.class_id), Number(row.count) || 0)
  const attended = new Map<string, AttendanceTally>()
  for (const row of attendanceCounts) {
    const key = String(row.class_id)
    const tally = attended.get(key) ?? { records: 0, present: 0 }
    tallyStatus(tally, row)
    attended.set(key, tally)
  }
  const records = new Map([...attended].map(([id, tally]) => [id, tally.records]))
  const present = new Map([...attended].map(([id, tally]) => [id, tally.present]))
  const map: TeacherInsightMap = new Map()
  for (const teacherId of new Set([...taught.keys(), ...scheduled.keys()])) {
    const classIds = [...(taught.get(teacherId) ?? [])]
    const sum = (counts: Map<string, number>) => classIds.reduce((total, id) => total + (counts.get(id) ?? 0), 0)
    const insight = {
      classes: classIds.length,
      scheduled: scheduled.get(teacherId) ?? 0,
      students: sum(learners),
      records: sum(records),
      present: sum(present),
      attendanceRate: null as number | null,
    }
    insight.attendanceRate = wholePercent(insight.present, insight.records)
    map.set(teacherId, insight)
  }
  return map
}

/** The first letters of the first two words, upper-cased; "?" for an empty name. */
export function initials(name: string): string {
  const letters = name
    .split(/\s+/)
    .filter(Boolean)
    .slice(0, 2)
    .map((word) => word.charAt(0).toUpperCase())
    .join('')
  return letters || '?'
}

export interface TeacherFilters {
  search: string
  subject: string
  account: 'all' | 'active' | 'pending'
}

export function filterTeachers<T extends Teacher>(
  teachers: readonly T[],
  { search, subject, account }: TeacherFilters,
): T[] {
  const needle = search.toLowerCase()
  return teachers.filter((teacher) => {
    if (subject !== 'all' && (teacher.subject ?? '') !== subject) return false
    if (account === 'active' && !teacher.profile_id) return false
    if (account === 'pending' && teacher.profile_id) return false
    const haystack = [teacher.full_name, teacher.subject ?? '', teacher.email ?? '', teacher.phone ?? '']
      .join(' ')
      .toLowerCase()
    return haystack.includes(needle)
  })
}

/** Distinct non-empty subjects in character-code order. */
export function subjectOptions(teachers: readonly Teacher[]): string[] {
  const subjects = new Set<string>()
  for (const teacher of teachers) if (teacher.subject) subjects.add(teacher.subject)
  return [...subjects].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0))
}

export function teacherFigures(teachers: readonly Teacher[], insights: TeacherInsightMap) {
  let classes = 0
  let unassigned = 0
  for (const teacher of teachers) {
    const count = insights.get(teacher.id)?.classes ?? 0
    classes += count
    if (count === 0) unassigned += 1
  }
  return {
    staff: teachers.length,
    classes,
    accounts: `${teachers.filter((teacher) => teacher.profile_id).length}/${teachers.length}`,
    unassigned,
  }
}

export interface TeacherForm {
  full_name: string
  email: string
  phone: string
  subject: string
}

export const EMPTY_TEACHER_FORM: TeacherForm = { full_name: '', email: '', phone: '', subject: '' }

export const formFromTeacher = (teacher: Teacher): TeacherForm => ({
  full_name: teacher.full_name ?? '',
  email: teacher.email ?? '',
  phone: teacher.phone ?? '',
  subject: teacher.subject ?? '',
})

export const teacherValues = (form: TeacherForm, schoolId: string) => ({
  full_name: form.full_name,
  email: form.email || null,
  phone: form.phone || null,
  subject: form.subject || null,
  school_id: schoolId,
})

export const TEACHER_EXPORT_HEADER = [
  'Name',
  'Subject',
  'Email',
  'Phone',
  'Classes',
  'Learners',
  'Attendance %',
  'Account',
] as const

export function teachersCsv(teachers: readonly Teacher[], insights: TeacherInsightMap): string {
  return csvText(
    TEACHER_EXPORT_HEADER,
    teachers.map((teacher) => {
      const insight = insights.get(teacher.id)
      return [
        teacher.full_name,
        teacher.subject,
        teacher.email,
        teacher.phone,
        insight?.classes ?? 0,
        insight?.students ?? 0,
        insight?.attendanceRate ?? null,
        // Always English, whatever the page's language.
        teacher.profile_id ? 'Active' : 'Invite pending',
      ]
    }),
  )
}

/** Downloads the list as shown (search and filters applied), in list order. */
export function exportTeachersCsv(teachers: readonly Teacher[], insights: TeacherInsightMap): void {
  downloadText(teachersCsv(teachers, insights), csvFileName('teachers'), 'text/csv;charset=utf-8;')
}
