import type { DataRecord } from '../../../data/mirror-query'
import { wholePercent } from '../../../data/rounding'
import { csvText } from '../../../data/csv'

export type StudentStatus = 'active' | 'inactive'

export interface Student extends DataRecord {
  id: string
  first_name: string
  last_name: string
  grade_level?: string | null
  status?: string | null
  email?: string | null
  phone?: string | null
  guardian_name?: string | null
  guardian_phone?: string | null
  profile_id?: string | null
}

export interface StudentInsight {
  attendanceRate: number | null
  present: number
  records: number
  billed: number
  paid: number
  balance: number
  classes: string[]
}

export type InsightMap = Map<string, StudentInsight>

export interface InsightSources {
  attendance: readonly DataRecord[]
  fees: readonly DataRecord[]
  payments: readonly DataRecord[]
  enrollments: readonly DataRecord[]
}

const toNumber = (value: unknown) => {
  const n = Number(value ?? 0)
  return Number.isFinite(n) ? n : 0
}

/** A term charge's net amount: what is due less the discount, never below 0. */
function netCharge(fee: DataRecord): number {
  return Math.max(toNumber(fee.amount_due) - toNumber(fee.discount_amount), 0)
}

/**
 * Per-student attendance, term-ledger balance and classes. Payments made against an
 * invoice belong to the invoice ledger and are left out, so they never settle term charges.
 */
export function buildStudentInsights({ attendance, fees, payments, enrollments }: InsightSources): InsightMap {
  const map: InsightMap = new Map()
  const entry = (id: unknown) => {
    const key = String(id)
    let insight = map.get(key)
    if (!insight) {
      insight = { attendanceRate: null, present: 0, records: 0, billed: 0, paid: 0, balance: 0, classes: [] }
      map.set(key, insight)
    }
    return insight
  }
  for (const row of attendance) {
    const insight = entry(row.student_id)
    insight.records += 1
    if (row.status === 'present' || row.status === 'late') insight.present += 1
  }
  for (const fee of fees) entry(fee.student_id).billed += netCharge(fee)
  for (const payment of payments) {
    if (payment.invoice_id) continue
    entry(payment.student_id).paid += toNumber(payment.amount)
  }
  for (const enrolment of enrollments) {
    const name = (enrolment.classes as { name?: unknown } | null | undefined)?.name
    const insight = entry(enrolment.student_id)
    if (typeof name === 'string' && name) insight.classes.push(name)
  }
  for (const insight of map.values()) {
    insight.attendanceRate = wholePercent(insight.present, insight.records)
    insight.balance = insight.billed - insight.paid
  }
  return map
}

export function studentInitials(student: Pick<Student, 'first_name' | 'last_name'>): string {
  const initials = `${(student.first_name ?? '').charAt(0)}${(student.last_name ?? '').charAt(0)}`.toUpperCase()
  return initials || '?'
}

export const fullName = (student: Pick<Student, 'first_name' | 'last_name'>) =>
  `${student.first_name} ${student.last_name}`

export interface StudentFilters {
  search: string
  grade: string
  status: string
}

/** Search over names, e-mail and guardian (as typed, not trimmed); grade and status by equality. */
export function filterStudents<S extends Student>(students: readonly S[], { search, grade, status }: StudentFilters): S[] {
  const needle = search.toLowerCase()
  return students.filter((student) => {
    if (grade !== 'all' && student.grade_level !== grade) return false
    if (status !== 'all' && student.status !== status) return false
    if (!needle) return true
    const haystack = [student.first_name, student.last_name, student.email ?? '', student.guardian_name ?? '']
      .join(' ')
      .toLowerCase()
    return haystack.includes(needle)
  })
}

/** Distinct non-empty grades in code-unit order ("Grade 10" before "Grade 7"). */
export function gradeOptions(students: readonly Student[]): string[] {
  const grades = new Set<string>()
  for (const student of students) if (student.grade_level) grades.add(student.grade_level)
  return [...grades].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0))
}

export interface StudentFigures {
  total: number
  active: number
  grades: number
  outstanding: number
}

export function studentFigures(students: readonly Student[], insights: InsightMap): StudentFigures {
  let outstanding = 0
  for (const student of students) outstanding += Math.max(insights.get(student.id)?.balance ?? 0, 0)
  return {
    total: students.length,
    active: students.filter((student) => student.status === 'active').length,
    grades: gradeOptions(students).length,
    outstanding,
  }
}

export const STUDENT_EXPORT_HEADER = [
  'First name',
  'Last name',
  'Grade',
  'Status',
  'Email',
  'Phone',
  'Guardian',
  'Guardian phone',
  'Classes',
  'Attendance %',
  'Billed',
  'Paid',
  'Balance',
] as const

export function studentsCsv(students: readonly Student[], insights: InsightMap): string {
  return csvText(
    STUDENT_EXPORT_HEADER,
    students.map((student) => {
      const insight = insights.get(student.id)
      return [
        student.first_name,
        student.last_name,
        student.grade_level,
        student.status,
        student.email,
        student.phone,
        student.guardian_name,
        student.guardian_phone,
        insight ? insight.classes.join(' | ') : '',
        insight?.attendanceRate ?? null,
        insight?.billed ?? 0,
        insight?.paid ?? 0,
        insight?.balance ?? 0,
      ]
    }),
  )
}

export interface StudentForm {
  first_name: string
  last_name: string
  grade_level: string
  status: StudentStatus
  email: string
  phone: string
  guardian_name: string
  guardian_phone: string
}

export const EMPTY_STUDENT_FORM: StudentForm = {
  first_name: '',
  last_name: '',
  grade_level: '',
  status: 'active',
  email: '',
  phone: '',
  guardian_name: '',
  guardian_phone: '',
}

export function formFromStudent(student: Student): StudentForm {
  const text = (value: string | null | undefined) => value ?? ''
  return {
    first_name: text(student.first_name),
    last_name: text(student.last_name),
    grade_level: text(student.grade_level),
    status: student.status === 'inactive' ? 'inactive' : 'active',
    email: text(student.email),
    phone: text(student.phone),
    guardian_name: text(student.guardian_name),
    guardian_phone: text(student.guardian_phone),
  }
}

const OPTIONAL = ['grade_level', 'email', 'phone', 'guardian_name', 'guardian_phone'] as const

/** The values saved: as typed, blank optional fields as null, and the school. */
export function studentValues(form: StudentForm, schoolId: string): DataRecord {
  const values: DataRecord = { ...form, school_id: schoolId }
  for (const key of OPTIONAL) if (form[key] === '') values[key] = null
  return values
}
