// The report batches' figures: a summary per roster student on a fixed scale out of 20, with the
// class's shared places and attendance as present ÷ days.
import { round2 } from '../../data/values/rounding'
import {
  emptyTally,
  presentRate,
  tallyByStudent,
  type StatusCount,
  type Student,
} from '../assessment/attendance/attendance-model'
import { classStanding } from '../assessment/grading/class-standing'
import type { MarkEntry } from '../assessment/grading/grades'
import type { ReportSubjectLink } from './report-card-model'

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

/** A percentage on the batches' fixed scale out of 20 (the same product the school's /20 scale gives). */
export const toTwenty = (percent: number | null): number | null => (percent === null ? null : (percent / 100) * 20)

/**
 * One summary per roster student, by the same class rule as the report card: the class's marks
 * in the term (and marks of no term), the class subjects' coefficients, and shared places out of
 * the graded learners.
 */
export function batchRows(input: {
  roster: readonly Student[]
  classSubjects: readonly ReportSubjectLink[]
  entries: readonly MarkEntry[]
  classId: string
  termId: string
  /** The class's attendance counted by student and status. */
  attendance: readonly (StatusCount & { student_id?: unknown })[]
}): ReportBatchRow[] {
  const tallies = tallyByStudent(input.attendance)
  const standing = classStanding(
    input.entries,
    input.classSubjects,
    input.roster.map((student) => student.id),
    { classId: input.classId, termId: input.termId },
  )
  return input.roster.map((student) => {
    const result = standing.results.get(student.id)
    const subjects = input.classSubjects.map((link, index) => {
      const line = result?.subjects[index]
      return {
        id: link.id,
        name: link.subjects?.name || null,
        coefficient: line?.coefficient ?? 1,
        average: toTwenty(line?.average ?? null),
      }
    })
    const tally = tallies.get(student.id) ?? emptyTally()
    return {
      student,
      subjects,
      overall: toTwenty(result?.overall ?? null),
      attendance: { days: tally.total, present: tally.present, rate: presentRate(tally) },
      position: result?.rank ?? null,
      of: standing.graded,
    }
  })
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
