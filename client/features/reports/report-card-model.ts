// What the report card shows, from the reads it makes: the term, the results and the term's attendance.
import type { Row } from '../../data/schema/database'
import {
  attendedRate,
  tallyCounts,
  type AttendanceTally,
  type StatusCount,
} from '../assessment/attendance/attendance-model'
import { classResult, type ClassSubjectResult } from '../assessment/grading/class-standing'
import type { MarkEntry } from '../assessment/grading/grades'

/** A term as the choosers read it; a numeric 1 also marks the current one. */
type TermChoice = Pick<Row<'terms'>, 'id'> & { is_current: boolean | number }

/** The term named in the address when it exists; else the current term; else the first by start date. */
export function resolveTerm<T extends TermChoice>(terms: readonly T[], wanted: string | undefined): T | null {
  return (
    (wanted ? terms.find((term) => term.id === wanted) : undefined) ??
    terms.find((term) => term.is_current === true || term.is_current === 1) ??
    terms[0] ??
    null
  )
}

/** A class subject with its subject's name, as the report reads it. */
export type ReportSubjectLink = Pick<Row<'class_subjects'>, 'id' | 'subject_id' | 'coefficient'> & {
  subjects: Pick<Row<'subjects'>, 'name'> | null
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
  classSubjects: readonly ReportSubjectLink[],
  { studentId, classId, termId }: { studentId: string; classId: string; termId: string },
): { lines: SubjectResultLine[]; overall: number | null } {
  const result = classResult(entries, classSubjects, studentId, { classId, termId })
  const lines = classSubjects.map((link, index) => {
    const { coefficient, average } = result.subjects[index] as ClassSubjectResult
    return { id: link.id, name: link.subjects?.name || '—', coefficient, average }
  })
  return { lines, overall: result.overall }
}

/**
 * The student's attendance in the term, from their records counted by day, term and status:
 * records stamped with the term, and unstamped records dated inside it (the register may save
 * without a term). Rate: (present + late) ÷ days.
 */
export function termAttendance(
  counts: readonly (Pick<Row<'attendance'>, 'term_id' | 'date'> & StatusCount)[],
  term: Pick<Row<'terms'>, 'id' | 'start_date' | 'end_date'>,
): { tally: AttendanceTally; rate: number | null } {
  const start = term.start_date ?? ''
  const end = term.end_date ?? ''
  const kept = counts.filter((row) => {
    if (row.term_id) return row.term_id === term.id
    const date = row.date
    return Boolean(start && end && date >= start && date <= end)
  })
  const tally = tallyCounts(kept)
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
export function initials(first: string | null | undefined, last: string | null | undefined): string {
  return `${(first ?? '').charAt(0)}${(last ?? '').charAt(0)}`.toUpperCase()
}

/** The honour roll's term: the current one, else the latest by start date, else none (every mark counts). */
export function honourTerm<T extends TermChoice>(termsByStart: readonly T[]): T | null {
  return termsByStart.find((term) => term.is_current === true || term.is_current === 1) ?? termsByStart.at(-1) ?? null
}
