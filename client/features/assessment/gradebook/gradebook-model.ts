// The gradebook's own subject average, ranking and CSV (every assessment of the class subject,
// whatever its term; per-term marks do not count here).
import { csvFileName, csvText } from '../../../data/values/csv'
import { round2 } from '../../../data/values/rounding'
import type { Row } from '../../../data/schema/database'
import type { Student } from '../attendance/attendance-model'
import { fullName } from '../attendance/attendance-model'
import { numberOr, rankOf, type GradedMark, type GradingAssessment } from '../grading/grades'

/** What the gradebook reads of a mark and of an assessment. */
export type GradebookMark = Pick<GradedMark, 'assessment_id' | 'student_id' | 'score'>
export type GradebookAssessment = Pick<GradingAssessment, 'id' | 'max_score' | 'weight'>

export const ASSESSMENT_KINDS = ['continuous assessment', 'test', 'assignment', 'exam', 'practical'] as const

export const KIND_LABEL_KEYS: Record<string, string> = {
  'continuous assessment': 'app.gradebook.kinds.continuousAssessment',
  test: 'app.gradebook.kinds.test',
  assignment: 'app.gradebook.kinds.assignment',
  exam: 'app.gradebook.kinds.exam',
  practical: 'app.gradebook.kinds.practical',
}

export interface GradebookRow {
  student: Student
  average: number | null
  scored: number
  position: number | null
}

export function findMark<M extends GradebookMark>(
  marks: readonly M[],
  assessmentId: string,
  studentId: string,
): M | undefined {
  return marks.find((mark) => mark.assessment_id === assessmentId && mark.student_id === studentId)
}

export function gradebookAverage(
  studentId: string,
  assessments: readonly GradebookAssessment[],
  marks: readonly GradebookMark[],
): { average: number | null; scored: number } {
  let sum = 0
  let weights = 0
  let scored = 0
  for (const assessment of assessments) {
    const mark = findMark(marks, assessment.id, studentId)
    if (!mark || mark.score === null || mark.score === undefined) continue
    const weight = numberOr(assessment.weight ?? 1, 1)
    const max = numberOr(assessment.max_score, 20)
    sum += (Number(mark.score) / max) * 100 * weight
    weights += weight
    scored += 1
  }
  // A weight sum of 0 or less (negative weights stored before they were checked) has no mean.
  return { average: weights > 0 ? round2(sum / weights) : null, scored }
}

/** Best average first, students without one last; equal averages keep roster order and share a place. */
export function rankStudents(
  roster: readonly Student[],
  assessments: readonly GradebookAssessment[],
  marks: readonly GradebookMark[],
): GradebookRow[] {
  const rows = roster.map((student) => ({ student, ...gradebookAverage(student.id, assessments, marks) }))
  const averages = rows.map((row) => row.average)
  return rows
    .map((row) => ({ ...row, position: rankOf(row.average, averages) }))
    .sort((a, b) => (b.average ?? -Infinity) - (a.average ?? -Infinity) || 0)
}

export function classAverage(rows: readonly GradebookRow[]): number | null {
  const averages = rows.flatMap((row) => (row.average === null ? [] : [row.average]))
  return averages.length ? round2(averages.reduce((a, b) => a + b, 0) / averages.length) : null
}

/** "gradebook-<label>-<UTC date>.csv", the label's runs of other than letters, digits and _ made "-". */
export function gradebookFileName(label: string, now = new Date()): string {
  return csvFileName(`gradebook-${label.replace(/[^A-Za-z0-9_]+/g, '-').toLowerCase()}`, now)
}

export function gradebookCsv(
  rows: readonly GradebookRow[],
  assessments: readonly (GradebookAssessment & Pick<Row<'assessments'>, 'name'>)[],
  marks: readonly GradebookMark[],
): string {
  const header = ['Position', 'Student', ...assessments.map((a) => `${a.name} /${a.max_score}`), 'Average %']
  const body = rows.map((row) => [
    row.position,
    fullName(row.student),
    ...assessments.map((a) => findMark(marks, a.id, row.student.id)?.score ?? null),
    row.average,
  ])
  return csvText(header, body)
}
