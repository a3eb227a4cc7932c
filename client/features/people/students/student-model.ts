import type { DataRecord } from '../../../data/store/mirror-query'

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

export function studentInitials(student: Pick<Student, 'first_name' | 'last_name'>): string {
  const initials = `${(student.first_name ?? '').charAt(0)}${(student.last_name ?? '').charAt(0)}`.toUpperCase()
  return initials || '?'
}

export const fullName = (student: Pick<Student, 'first_name' | 'last_name'>) =>
  `${student.first_name} ${student.last_name}`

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
