// What the gradebook screen derives from its reads: the order of its class subjects, the stored
// scores of the chosen assessment and the figures over the ranking.
import type { GradeBand, GradingAssessment } from '../grading/grades'
import { scaleMax, toScale } from '../grading/grades'
import type { GradebookMark, GradebookRow } from './gradebook-model'
import { classAverage } from './gradebook-model'

type Bands = readonly Pick<GradeBand, 'max_score'>[]

interface Named {
  name?: string | null
}

/** What the gradebook shows of a class subject: its class's and subject's names. */
export interface LinkNames {
  classes?: Named | null
  subjects?: Named | null
}

/** The name of an embedded record (a link's class or subject), or '' when it has none. */
export const nameOf = (value: Named | null | undefined) => value?.name ?? ''

/** Class subjects arrive in no fixed order; they are listed by class (Form 2 before Form 10), then subject. */
export function sortLinks<L extends LinkNames>(links: readonly L[] | undefined): L[] {
  return [...(links ?? [])].sort(
    (a, b) =>
      nameOf(a.classes).localeCompare(nameOf(b.classes), undefined, { numeric: true }) ||
      nameOf(a.subjects).localeCompare(nameOf(b.subjects)),
  )
}

/** "Form 1A Mathematics": the class (or `classFallback` when it has no name) and the subject. */
export function linkLabel(link: LinkNames | undefined, classFallback: string): string {
  return link ? `${nameOf(link.classes) || classFallback} ${nameOf(link.subjects)}`.trim() : ''
}

/** The chosen record, else the first one (nothing chosen yet, or the chosen one is gone). */
export function chosenOrFirst<R extends { id: string }>(records: readonly R[], chosenId: string): R | undefined {
  return records.find((record) => record.id === chosenId) ?? records[0]
}

/** An assessment's "Out of": its stored maximum, 20 when it has none (or none that is a number, or text). */
export function assessmentMax(assessment: Pick<GradingAssessment, 'max_score'> | undefined): number {
  return assessment ? Number(assessment.max_score) || 20 : 20
}

/** The stored score of each student for one assessment, as the text its field shows ('' for no mark). */
export function storedAssessmentScores(marks: readonly GradebookMark[], assessmentId: string): Record<string, string> {
  const map: Record<string, string> = {}
  for (const mark of marks)
    if (mark.assessment_id === assessmentId) map[mark.student_id] = mark.score == null ? '' : String(mark.score)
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
