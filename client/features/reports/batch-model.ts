// The report batches' figures: a summary per roster student on a fixed scale out of 20, with list
// positions in the class (not shared places) and attendance as present ÷ days.
import type { DataRecord } from '../../data/mirror-query'
import { round2 } from '../../data/rounding'
import {
  emptyTally,
  presentRate,
  tallyByStudent,
  type StatusCount,
  type Student,
} from '../assessment/attendance/attendance-model'

export interface BatchSubject {
  id: string
  name: string | null
  coefficient: number
  average: number | null
}

export interface ReportBatchRow {
  student: Student
  subjects: BatchSubject[]
  overall: number | null
  attendance: { days: number; present: number; rate: number | null }
  position: number | null
  of: number
}

const storedNumber = (value: unknown): number | null => {
  if (value === null || value === undefined || value === '') return null
  const n = Number(value)
  return Number.isNaN(n) ? null : n
}

/** The subject's own coefficient, else the class subject's, else 1; a stored 0 is kept. */
export function batchCoefficient(link: DataRecord): number {
  const subject = link.subjects as DataRecord | null | undefined
  return storedNumber(subject?.coefficient) ?? storedNumber(link.coefficient) ?? 1
}

/** Σ(score ÷ max × 20 × weight) ÷ Σ(weight) over the student's first mark per assessment; null when the weights sum to 0 or less. */
export function batchSubjectAverage(
  assessments: readonly DataRecord[],
  marksByAssessment: ReadonlyMap<string, readonly DataRecord[]>,
  studentId: string,
): number | null {
  let sum = 0
  let weights = 0
  for (const assessment of assessments) {
    const mark = marksByAssessment.get(String(assessment.id))?.find((m) => m.student_id === studentId)
    const score = storedNumber(mark?.score)
    if (score === null) continue
    const max = storedNumber(assessment.max_score) || 20
    const weight = storedNumber(assessment.weight) || 1
    sum += (score / max) * 20 * weight
    weights += weight
  }
  return weights > 0 ? sum / weights : null
}

/** Σ(average × coefficient) ÷ Σ(coefficient) over the subjects with an average; null when that sum is 0 or less. */
export function batchOverall(subjects: readonly BatchSubject[]): number | null {
  let sum = 0
  let coefficients = 0
  for (const subject of subjects) {
    if (subject.average === null) continue
    sum += subject.average * subject.coefficient
    coefficients += subject.coefficient
  }
  return coefficients > 0 ? sum / coefficients : null
}

export function batchRows(input: {
  roster: readonly Student[]
  classSubjects: readonly DataRecord[]
  assessments: readonly DataRecord[]
  marks: readonly DataRecord[]
  /** The class's attendance counted by student and status. */
  attendance: readonly (StatusCount & { student_id?: unknown })[]
}): ReportBatchRow[] {
  const tallies = tallyByStudent(input.attendance)
  const marksByAssessment = new Map<string, DataRecord[]>()
  for (const mark of input.marks) {
    const key = String(mark.assessment_id ?? '')
    if (!key) continue
    const list = marksByAssessment.get(key) ?? []
    list.push(mark)
    marksByAssessment.set(key, list)
  }
  const rows = input.roster.map((student) => {
    const subjects = input.classSubjects.map((link) => {
      const own = input.assessments.filter((a) => a.class_subject_id === link.id)
      const subject = link.subjects as DataRecord | null | undefined
      return {
        id: String(link.id),
        name: subject?.name ? String(subject.name) : null,
        coefficient: batchCoefficient(link),
        average: batchSubjectAverage(own, marksByAssessment, student.id),
      }
    })
    const tally = tallies.get(student.id) ?? emptyTally()
    return {
      student,
      subjects,
      overall: batchOverall(subjects),
      attendance: { days: tally.total, present: tally.present, rate: presentRate(tally) },
      position: null as number | null,
      of: input.roster.length,
    }
  })
  // Highest overall first, ungraded last, equal overalls in roster order (Array.sort is stable).
  const ordered = [...rows].sort((a, b) => (b.overall ?? -Infinity) - (a.overall ?? -Infinity))
  ordered.forEach((row, index) => {
    if (row.overall !== null) row.position = index + 1
  })
  return rows
}

export interface BatchFigures {
  classAverage: number | null
  averageAttendance: number | null
  top: ReportBatchRow | null
  graded: number
}

export function batchFigures(rows: readonly ReportBatchRow[]): BatchFigures {
  const graded = rows.filter((row) => row.overall !== null)
  const rates = rows.flatMap((row) => (row.attendance.rate === null ? [] : [row.attendance.rate]))
  const mean = (values: number[]) => (values.length ? values.reduce((a, b) => a + b, 0) / values.length : null)
  const attendance = mean(rates)
  const top = graded.reduce<ReportBatchRow | null>(
    (best, row) => (best && (best.overall ?? 0) >= (row.overall ?? 0) ? best : row),
    null,
  )
  return {
    classAverage: mean(graded.map((row) => row.overall as number)),
    averageAttendance: attendance === null ? null : Math.round(attendance),
    top,
    graded: graded.length,
  }
}

export const outOf20 = (value: number | null): string => (value === null ? '—' : `${round2(value).toFixed(2)} / 20`)
