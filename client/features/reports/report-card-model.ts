// What the report card shows, from the reads it makes: the term, the results and the term's attendance.
import type { DataRecord } from '../../data/store/mirror-query'
import { attendedRate, tallyRecords, type AttendanceTally } from '../assessment/attendance/attendance-model'
import { classResult, type ClassSubjectResult } from '../assessment/grading/class-standing'
import type { MarkEntry } from '../assessment/grading/grades'

/** The term named in the address when it exists; else the current term; else the first by start date. */
export function resolveTerm(terms: readonly DataRecord[], wanted: string | undefined): DataRecord | null {
  return (
    (wanted ? terms.find((term) => term.id === wanted) : undefined) ??
    terms.find((term) => term.is_current === true || term.is_current === 1) ??
    terms[0] ??
    null
  )
}

export interface SubjectResultLine {
  id: string
  name: string
  coefficient: number
  average: number | null
}

/** One line per subject of the class, by the class rule; and the overall. */
export function cardResults(
  entries: readonly MarkEntry[],
  classSubjects: readonly DataRecord[],
  { studentId, classId, termId }: { studentId: string; classId: string; termId: string },
): { lines: SubjectResultLine[]; overall: number | null } {
  const result = classResult(entries, classSubjects, studentId, { classId, termId })
  const lines = classSubjects.map((link, index) => {
    const subject = link.subjects as { name?: string } | null | undefined
    const { coefficient, average } = result.subjects[index] as ClassSubjectResult
    return { id: String(link.id), name: subject?.name || '—', coefficient, average }
  })
  return { lines, overall: result.overall }
}

/**
 * The student's attendance in the term: records stamped with the term, and unstamped records
 * dated inside it (the register may save without a term). Rate: (present + late) ÷ days.
 */
export function termAttendance(
  records: readonly DataRecord[],
  term: DataRecord,
): { tally: AttendanceTally; rate: number | null } {
  const start = term.start_date ? String(term.start_date) : ''
  const end = term.end_date ? String(term.end_date) : ''
  const kept = records.filter((record) => {
    if (record.term_id) return record.term_id === term.id
    const date = String(record.date ?? '')
    return Boolean(start && end && date >= start && date <= end)
  })
  const tally = tallyRecords(kept)
  return { tally, rate: attendedRate(tally) }
}

/** "Form 2B · Term 1 · Overall 13.40/20 · 3rd of 24" */
export function heroLine(parts: {
  className: string | null
  termName: string | null
  overall: string | null
  rank: string | null
  graded: number
}): string {
  let line = parts.className ?? 'Not enrolled'
  if (parts.termName) line += ` · ${parts.termName}`
  if (parts.overall) line += ` · Overall ${parts.overall}`
  if (parts.rank) line += ` · ${parts.rank} of ${parts.graded}`
  return line
}

/** The first character of each name: "A" for a one-letter first name and no last name. */
export function initials(first: unknown, last: unknown): string {
  return `${String(first ?? '').charAt(0)}${String(last ?? '').charAt(0)}`.toUpperCase()
}

/** The honour roll's term: the current one, else the latest by start date, else none (every mark counts). */
export function honourTerm(termsByStart: readonly DataRecord[]): DataRecord | null {
  return termsByStart.find((term) => term.is_current === true || term.is_current === 1) ?? termsByStart.at(-1) ?? null
}
