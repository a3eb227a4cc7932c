import { csvFileName, csvText, downloadText } from '../../../data/values/csv'
import type { InsightMap } from './student-insights'
import type { Student } from './student-model'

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

/** Downloads the list as shown (search and filters applied), in list order. */
export function exportStudentsCsv(students: readonly Student[], insights: InsightMap): void {
  downloadText(studentsCsv(students, insights), csvFileName('students'), 'text/csv;charset=utf-8;')
}
