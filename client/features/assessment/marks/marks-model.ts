// The per-term marks panels: what the class panel seeds and shows, what the student panel shows.
import type { DataRecord } from '../../../data/store/mirror-query'
import type { Student } from '../attendance/attendance-model'
import type { MarkEntry } from '../grading/grades'
import { inTerm, numberOr, overallAverage, subjectAverage } from '../grading/grades'
import { classResult, classStanding } from '../grading/class-standing'
import type { CheckMessage } from '../marks-checks'
import { checkScore } from '../marks-checks'

export interface MarkSelection {
  termId: string
  subjectId: string
  typeId: string
}

/** The stored per-term marks of one selection, whatever the class (the key has no class). */
export function selectionMarks(
  marks: readonly DataRecord[],
  { termId, subjectId, typeId }: MarkSelection,
): DataRecord[] {
  return marks.filter(
    (mark) => mark.term_id === termId && mark.subject_id === subjectId && mark.assessment_type_id === typeId,
  )
}

export function storedScores(marks: readonly DataRecord[]): Record<string, string> {
  const map: Record<string, string> = {}
  for (const mark of marks) map[String(mark.student_id)] = mark.score == null ? '' : String(mark.score)
  return map
}

/** Each stored mark's own maximum, by student. */
export function storedMaxima(marks: readonly DataRecord[]): Record<string, number> {
  const map: Record<string, number> = {}
  for (const mark of marks) {
    const max = Number(mark.max_score)
    if (mark.max_score != null && Number.isFinite(max) && max > 0) map[String(mark.student_id)] = max
  }
  return map
}

/** The stored marks of one class in a selection: where its "Out of" starts. */
export function classMarks(marks: readonly DataRecord[], classId: string): DataRecord[] {
  return marks.filter((mark) => mark.class_id === classId)
}

export interface MarkWrite {
  studentId: string
  score: number | null
  max: number
}

const sameScore = (typed: string, stored: string) =>
  typed === stored || (typed !== '' && stored !== '' && Number(typed) === Number(stored))

/**
 * What a class marks save writes: only the rows whose entry differs from the stored score (an
 * emptied mark as a null score), each checked against and written with its own maximum — the
 * stored mark's while "Out of" is left alone, the typed "Out of" for a new mark or once the user
 * has changed it. Rows nobody touched are never rewritten. Out-of-range entries come back in
 * `errors` and nothing should be written.
 */
export function marksToWrite(
  studentIds: readonly string[],
  entries: Readonly<Record<string, string>>,
  stored: Readonly<Record<string, string>>,
  maxima: Readonly<Record<string, number>>,
  outOf: { max: number; changed: boolean },
): { rows: MarkWrite[]; errors: Record<string, CheckMessage> } {
  const rows: MarkWrite[] = []
  const errors: Record<string, CheckMessage> = {}
  for (const studentId of studentIds) {
    const typed = (entries[studentId] ?? '').trim()
    const before = (stored[studentId] ?? '').trim()
    if (sameScore(typed, before)) continue
    const max = rowMax(studentId, maxima, outOf)
    if (typed === '') {
      rows.push({ studentId, score: null, max })
      continue
    }
    const problem = checkScore(typed, max)
    if (problem) errors[studentId] = problem
    else rows.push({ studentId, score: Number(typed), max })
  }
  return { rows, errors }
}

/** The maximum a row is shown and saved with. */
export function rowMax(
  studentId: string,
  maxima: Readonly<Record<string, number>>,
  outOf: { max: number; changed: boolean },
): number {
  return outOf.changed ? outOf.max : (maxima[studentId] ?? outOf.max)
}

/**
 * Where "Out of" starts: the maximum most of the selection's stored marks were given out of
 * (the first such on a tie), so re-saving them with one late mark keeps their maximum; 20 when
 * nothing is stored yet.
 */
export function seededOutOf(marks: readonly DataRecord[]): string {
  const counts = new Map<string, number>()
  for (const mark of marks) {
    if (mark.score == null || mark.max_score == null) continue
    const key = String(Number(mark.max_score))
    counts.set(key, (counts.get(key) ?? 0) + 1)
  }
  let best = '20'
  let most = 0
  for (const [key, count] of counts)
    if (count > most) {
      best = key
      most = count
    }
  return best
}

export interface OverallRow {
  student: Student
  overall: number | null
}

/** Each student's overall in the class by the class rule, best first, without one last. */
export function classOverallRows(
  roster: readonly Student[],
  links: readonly DataRecord[],
  entries: readonly MarkEntry[],
  classId: string,
  termId: string,
): OverallRow[] {
  const standing = classStanding(
    entries,
    links,
    roster.map((student) => student.id),
    { classId, termId },
  )
  return roster
    .map((student) => ({ student, overall: standing.results.get(student.id)?.overall ?? null }))
    .sort((a, b) => (b.overall ?? -Infinity) - (a.overall ?? -Infinity) || 0)
}

export interface SubjectLine {
  subjectId: string
  coefficient: number
  average: number | null
}

/**
 * One student's results in the term. In a class: the class's graded subjects by the class rule,
 * so the overall is the report card's. Without a class: every subject the student has marks in,
 * in order of first appearance, each with the coefficient of its first link in the school.
 */
export function studentSubjectLines(
  entries: readonly MarkEntry[],
  studentId: string,
  termId: string,
  links: readonly DataRecord[],
  classId = '',
): { lines: SubjectLine[]; overall: number | null } {
  if (classId) {
    const classLinks = links.filter((link) => link.class_id === classId)
    const result = classResult(entries, classLinks, studentId, { classId, termId })
    return { lines: result.subjects.filter((line) => line.average !== null), overall: result.overall }
  }
  const kept = entries.filter((entry) => entry.studentId === studentId && inTerm(entry, termId))
  const subjectIds = [...new Set(kept.flatMap((entry) => (entry.subjectId ? [entry.subjectId] : [])))]
  const lines = subjectIds.map((subjectId) => ({
    subjectId,
    coefficient: numberOr(links.find((link) => link.subject_id === subjectId)?.coefficient ?? 1, 1),
    average: subjectAverage(kept, { studentId, subjectId, termId }),
  }))
  return { lines, overall: overallAverage(lines) }
}
