// What the gradebook screen derives from its reads: the order of its class subjects, the stored
// scores of the chosen assessment and the figures over the ranking.
import type { DataRecord } from '../../../data/store/mirror-query'
import type { GradeBand } from '../grading/grades'
import { scaleMax, toScale } from '../grading/grades'
import type { GradebookRow } from './gradebook-model'
import { classAverage } from './gradebook-model'

type Bands = readonly Pick<GradeBand, 'max_score'>[]

/** The name of an embedded record (a link's class or subject), or '' when it has none. */
export const nameOf = (value: unknown) => (value as { name?: string } | null | undefined)?.name ?? ''

/** Class subjects arrive in no fixed order; they are listed by class (Form 2 before Form 10), then subject. */
export function sortLinks(links: readonly DataRecord[] | undefined): DataRecord[] {
  return [...(links ?? [])].sort(
    (a, b) =>
      nameOf(a.classes).localeCompare(nameOf(b.classes), undefined, { numeric: true }) ||
      nameOf(a.subjects).localeCompare(nameOf(b.subjects)),
  )
}

/** "Form 1A Mathematics": the class (or `classFallback` when it has no name) and the subject. */
export function linkLabel(link: DataRecord | undefined, classFallback: string): string {
  return link ? `${nameOf(link.classes) || classFallback} ${nameOf(link.subjects)}`.trim() : ''
}

/** The chosen record, else the first one (nothing chosen yet, or the chosen one is gone). */
export function chosenOrFirst(records: readonly DataRecord[], chosenId: string): DataRecord | undefined {
  return records.find((record) => record.id === chosenId) ?? records[0]
}

/** An assessment's "Out of": its stored maximum, 20 when it has none (or none that is a number). */
export function assessmentMax(assessment: DataRecord | undefined): number {
  return assessment ? Number(assessment.max_score) || 20 : 20
}

/** The stored score of each student for one assessment, as the text its field shows ('' for no mark). */
export function storedAssessmentScores(marks: readonly DataRecord[], assessmentId: string): Record<string, string> {
  const map: Record<string, string> = {}
  for (const mark of marks)
    if (mark.assessment_id === assessmentId) map[String(mark.student_id)] = mark.score == null ? '' : String(mark.score)
  return map
}

/** How many fields hold something other than blanks. */
export const enteredCount = (entries: Readonly<Record<string, string>>) =>
  Object.values(entries).filter((value) => value.trim() !== '').length

export interface GradebookFigures {
  /** The class's mean of the students' averages, in percent. */
  average: number | null
  /** The ranking's rows that have an average, best first. */
  withAverage: GradebookRow[]
  /** How many of those reach half the school's scale. */
  atOrAbove: number
}

export function gradebookFigures(ranking: readonly GradebookRow[], bands: Bands): GradebookFigures {
  const passMark = scaleMax(bands) / 2
  const withAverage = ranking.filter((row) => row.average !== null)
  const atOrAbove = withAverage.filter((row) => (toScale(row.average, bands) ?? 0) >= passMark).length
  return { average: classAverage(ranking), withAverage, atOrAbove }
}

/** A percentage on the school's scale ("15.5/20"), or "—" for none. */
export const scaledText = (value: number | null, bands: Bands) =>
  value === null ? '—' : `${toScale(value, bands)}/${scaleMax(bands)}`
