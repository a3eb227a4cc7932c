// The teachers directory's data rules: insights, filters, figures, the form and the export.
import { csvFileName, csvText, downloadText } from '../../../data/csv'
import type { DataRecord } from '../../../data/mirror-query'
import { wholePercent } from '../../../data/rounding'
import { tallyStatus } from '../../academics/attendance-counts'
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

/** Per homeroom teacher: classes, learners (one per enrolment) and the attendance of those classes. */
export function buildTeacherInsights(
  classes: readonly DataRecord[],
  enrolmentCounts: readonly ClassCount[],
  attendanceCounts: readonly ClassStatusCount[],
): TeacherInsightMap {
  const map: TeacherInsightMap = new Map()
  const teacherOfClass = new Map<string, TeacherInsight>()
  for (const klass of classes) {
    if (!klass.teacher_id) continue
    const teacherId = String(klass.teacher_id)
    let insight = map.get(teacherId)
    if (!insight) {
      insight = { classes: 0, scheduled: 0, students: 0, records: 0, present: 0, attendanceRate: null }
      map.set(teacherId, insight)
    }
    teacherOfClass.set(String(klass.id), insight)
    insight.classes += 1
    if (klass.day_of_week !== null && klass.day_of_week !== undefined) insight.scheduled += 1
  }
  for (const row of enrolmentCounts) {
    const insight = teacherOfClass.get(String(row.class_id))
    if (insight) insight.students += Number(row.count) || 0
  }
  for (const row of attendanceCounts) {
    const insight = teacherOfClass.get(String(row.class_id))
    if (insight) tallyStatus(insight, row)
  }
  for (const insight of map.values()) insight.attendanceRate = wholePercent(insight.present, insight.records)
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
