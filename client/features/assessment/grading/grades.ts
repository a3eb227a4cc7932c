// The grading engine: stored marks of both shapes in, percentages, scaled values, bands and
// ranks out. Pure functions; the two hooks that load their inputs live in grading-hooks.ts.
import { round2 } from '../../../data/values/rounding'
import type { Row, TableName } from '../../../data/schema/database'

/** One scored mark, whatever shape it was stored in. */
export interface MarkEntry {
  id: string
  studentId: string
  subjectId: string | null
  classId: string | null
  termId: string | null
  score: number
  maxScore: number
  weight: number
}

// A mark written on this device keeps only the columns its screen sent until the next pull (the
// gradebook sends no class, subject, term or maximum), so those may be absent; and the engine reads
// each stored number through `numberOr`, which also takes one held as text or null.
type Columns<K extends TableName, Always extends keyof Row<K>, Maybe extends keyof Row<K>> = Pick<Row<K>, Always> &
  Partial<Pick<Row<K>, Maybe>>
type StoredNumbers<K extends TableName, N extends keyof Row<K>> = { [P in N]?: Row<K>[P] | string | null }

/** What the engine reads of a stored mark. */
export type GradedMark = Columns<
  'marks',
  'id' | 'student_id',
  'assessment_id' | 'assessment_type_id' | 'subject_id' | 'class_id' | 'term_id'
> &
  StoredNumbers<'marks', 'score' | 'max_score'>
export type GradingAssessment = Columns<'assessments', 'id', 'class_subject_id' | 'term_id'> &
  StoredNumbers<'assessments', 'max_score' | 'weight'>
export type GradingLink = Columns<'class_subjects', 'id', 'class_id' | 'subject_id'> &
  StoredNumbers<'class_subjects', 'coefficient'>
export type GradingType = Columns<'assessment_types', 'id', never> & StoredNumbers<'assessment_types', 'weight'>

export interface GradingData {
  assessments: readonly GradingAssessment[]
  links: readonly GradingLink[]
  types: readonly GradingType[]
  isLoading: boolean
}

/** A band as the engine reads it; its bounds may be held as text. */
export type GradeBand = Pick<Row<'grade_bands'>, 'grade'> & {
  [P in 'min_score' | 'max_score']: Row<'grade_bands'>[P] | string
} & Partial<Pick<Row<'grade_bands'>, 'remark'>>

export interface SubjectResult {
  coefficient: number | string | null | undefined
  average: number | null
}

const present = (value: unknown): boolean => value !== null && value !== undefined

/** Reads a stored number (older rows may hold it as text); `fallback` when the value is 0 or not a number. */
export function numberOr(value: unknown, fallback: number): number {
  const n = Number(value)
  return n === 0 || Number.isNaN(n) ? fallback : n
}

const textOrNull = (value: string | null | undefined): string | null => (value ? value : null)

function findById<R extends { id: string }>(rows: readonly R[], id: string | null | undefined): R | undefined {
  if (!present(id)) return undefined
  return rows.find((row) => row.id === id)
}

export function normalizeMarks(
  marks: readonly GradedMark[],
  data: Pick<GradingData, 'assessments' | 'links' | 'types'>,
): MarkEntry[] {
  const entries: MarkEntry[] = []
  for (const mark of marks) {
    if (!present(mark.score)) continue
    const assessment = findById(data.assessments, mark.assessment_id)
    const link = assessment ? findById(data.links, assessment.class_subject_id) : undefined
    const type = findById(data.types, mark.assessment_type_id)
    // A type's weight of 0 is present and does not fall through to the assessment's.
    const rawWeight = present(type?.weight) ? type?.weight : present(assessment?.weight) ? assessment?.weight : 1
    const rawMax = present(assessment?.max_score)
      ? assessment?.max_score
      : present(mark.max_score)
        ? mark.max_score
        : 20
    entries.push({
      id: mark.id,
      studentId: mark.student_id,
      subjectId: textOrNull(mark.subject_id) ?? textOrNull(link?.subject_id),
      classId: textOrNull(mark.class_id) ?? textOrNull(link?.class_id),
      termId: textOrNull(mark.term_id) ?? textOrNull(assessment?.term_id),
      score: Number(mark.score),
      maxScore: numberOr(rawMax, 20),
      weight: numberOr(rawWeight, 1),
    })
  }
  return entries
}

/** A mark without a term counts in every term; asking for no term takes every mark. */
export function inTerm(entry: Pick<MarkEntry, 'termId'>, termId: string | null | undefined): boolean {
  return !termId || entry.termId === null || entry.termId === termId
}

/** Weighted mean of score percentages; weights of 0 or less are left out, and no usable weight gives null. */
export function weightedPercent(entries: readonly Pick<MarkEntry, 'score' | 'maxScore' | 'weight'>[]): number | null {
  let sum = 0
  let weights = 0
  for (const entry of entries) {
    if (!(entry.weight > 0)) continue
    sum += (entry.score / entry.maxScore) * 100 * entry.weight
    weights += entry.weight
  }
  return weights > 0 ? round2(sum / weights) : null
}

export function subjectAverage(
  entries: readonly MarkEntry[],
  { studentId, subjectId, termId }: { studentId: string; subjectId: string; termId?: string | null },
): number | null {
  return weightedPercent(
    entries.filter((entry) => entry.studentId === studentId && entry.subjectId === subjectId && inTerm(entry, termId)),
  )
}

/** Coefficient-weighted mean of the subject averages that exist; a subject without one does not count. */
export function overallAverage(results: readonly SubjectResult[]): number | null {
  let sum = 0
  let coefficients = 0
  for (const result of results) {
    if (result.average === null) continue
    const coefficient = numberOr(result.coefficient, 1)
    sum += result.average * coefficient
    coefficients += coefficient
  }
  return coefficients > 0 ? round2(sum / coefficients) : null
}

/**
 * The school's scale, read from the top of its bands: up to 20 it is that top rounded (a /20 or
 * /10 school); otherwise 100. A top that rounds below 1 would make every value 0, so it is 100 too.
 */
export function scaleMax(bands: readonly Pick<GradeBand, 'max_score'>[]): number {
  let top = 0
  for (const band of bands) {
    const value = Number(band.max_score)
    if (!Number.isNaN(value) && value > top) top = value
  }
  if (top > 0 && top <= 20) {
    const rounded = Math.round(top)
    if (rounded >= 1) return rounded
  }
  return 100
}

export function toScale(percent: number | null, bands: readonly Pick<GradeBand, 'max_score'>[]): number | null {
  if (percent === null) return null
  return round2((percent / 100) * scaleMax(bands))
}

/** The first band (in the caller's order, highest first) whose bounds hold the percentage on the school's scale. */
export function bandFor<B extends GradeBand>(percent: number | null, bands: readonly B[]): B | null {
  if (percent === null || bands.length === 0) return null
  const value = toScale(percent, bands)
  if (value === null) return null
  return bands.find((band) => Number(band.min_score) <= value && value <= Number(band.max_score)) ?? null
}

/** Competition rank: 1 + how many values are strictly better; equal values share a place. */
export function rankOf(value: number | null, values: readonly (number | null)[]): number | null {
  if (value === null) return null
  return 1 + values.filter((other) => other !== null && other > value).length
}

export function ordinal(n: number): string {
  const lastTwo = n % 100
  if (lastTwo >= 11 && lastTwo <= 13) return `${n}th`
  const suffix = ['th', 'st', 'nd', 'rd'][n % 10] ?? 'th'
  return `${n}${suffix}`
}

/** "—", or the value with 2 decimals over the scale (15.5 on /20 gives "15.50 / 20"). */
export function formatScaleValue(value: number | null | undefined, max = 100): string {
  if (value === null || value === undefined) return '—'
  return `${value.toFixed(2)} / ${max}`
}
