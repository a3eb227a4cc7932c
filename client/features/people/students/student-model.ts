import type { Insert, Row } from '../../../data/schema/database'

export type StudentStatus = 'active' | 'inactive'

type StudentRow = Row<'students'>

/** A student as the list shows it: the name always, the other columns where the read holds them. */
export type Student = Pick<StudentRow, 'id' | 'first_name' | 'last_name'> &
  Partial<
    Pick<StudentRow, 'grade_level' | 'status' | 'email' | 'phone' | 'guardian_name' | 'guardian_phone' | 'profile_id'>
  >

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
export function studentValues(form: StudentForm, schoolId: string): Insert<'students'> {
  const values: Insert<'students'> = { ...form, school_id: schoolId }
  for (const key of OPTIONAL) if (form[key] === '') values[key] = null
  return values
}
