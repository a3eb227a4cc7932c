import type { InsightMap } from './student-insights'
import type { Student } from './student-model'

export interface StudentFilters {
  search: string
  grade: string
  status: string
}

/** Search over names, e-mail and guardian (as typed, not trimmed); grade and status by equality. */
export function filterStudents<S extends Student>(
  students: readonly S[],
  { search, grade, status }: StudentFilters,
): S[] {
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
