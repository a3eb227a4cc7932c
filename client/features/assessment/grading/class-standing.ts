// The one rule behind every class result the school sees (report card, report batches, marks
// panels, and the backend's rank and honour-roll procedures, which must compute the same):
// a student's result in a class and term counts only the marks given in that class, in that term
// or in no term, per class subject with the class subject's coefficient; equal overalls share a
// place (competition ranking).
import type { DataRecord } from '../../../data/store/mirror-query'
import { inTerm, numberOr, overallAverage, rankOf, weightedPercent, type MarkEntry } from './grades'

export interface ClassSubjectResult {
  subjectId: string
  coefficient: number
  /** A percentage, or null when nothing usable was scored. */
  average: number | null
}

export interface ClassResult {
  subjects: ClassSubjectResult[]
  overall: number | null
}

export interface StandingResult extends ClassResult {
  rank: number | null
}

export interface ClassStanding {
  /** One result per student asked for, graded or not. */
  results: Map<string, StandingResult>
  /** How many of them have an overall. */
  graded: number
}

export interface ClassTerm {
  classId: string
  /** Empty: every mark counts. */
  termId: string
}

/** A class subject's subject, whether the row carries it or only its embedded subject does. */
export function linkSubjectId(link: DataRecord): string {
  const subject = link.subjects as { id?: unknown } | null | undefined
  return String(link.subject_id ?? subject?.id ?? '')
}

function resultOf(own: readonly MarkEntry[], links: readonly DataRecord[]): ClassResult {
  const subjects = links.map((link) => {
    const subjectId = linkSubjectId(link)
    return {
      subjectId,
      coefficient: numberOr(link.coefficient, 1),
      average: weightedPercent(own.filter((entry) => entry.subjectId === subjectId)),
    }
  })
  return { subjects, overall: overallAverage(subjects) }
}

/** The entries of one student that count for the class in the term, in their original order. */
function ownEntries(entries: readonly MarkEntry[], studentId: string, { classId, termId }: ClassTerm): MarkEntry[] {
  return entries.filter((entry) => entry.studentId === studentId && entry.classId === classId && inTerm(entry, termId))
}

/** One student's subject averages (in the order of `links`) and overall in a class and term. */
export function classResult(
  entries: readonly MarkEntry[],
  links: readonly DataRecord[],
  studentId: string,
  where: ClassTerm,
): ClassResult {
  return resultOf(ownEntries(entries, studentId, where), links)
}

/** Every listed student's result and competition rank in the class and term. */
export function classStanding(
  entries: readonly MarkEntry[],
  links: readonly DataRecord[],
  studentIds: readonly string[],
  { classId, termId }: ClassTerm,
): ClassStanding {
  const byStudent = new Map<string, MarkEntry[]>()
  for (const entry of entries) {
    if (entry.classId !== classId || !inTerm(entry, termId)) continue
    const list = byStudent.get(entry.studentId)
    if (list) list.push(entry)
    else byStudent.set(entry.studentId, [entry])
  }
  const plain = new Map<string, ClassResult>()
  for (const studentId of studentIds)
    if (!plain.has(studentId)) plain.set(studentId, resultOf(byStudent.get(studentId) ?? [], links))
  const overalls = [...plain.values()].map((result) => result.overall)
  const results = new Map<string, StandingResult>()
  for (const [studentId, result] of plain) results.set(studentId, { ...result, rank: rankOf(result.overall, overalls) })
  return { results, graded: overalls.filter((overall) => overall !== null).length }
}
