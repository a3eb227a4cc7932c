// The reports page's derivations beyond each card's figures: the hero line and each subject's grade.
import { bandForScore } from '../../data/values/format'
import { round2 } from '../../data/values/rounding'
import type { GradeBand } from '../assessment/grading/grades'

/** The class average with 2 decimals, or null while no learner has an overall. */
export function classAverageText(classAverage: number | null): string | null {
  return classAverage === null ? null : round2(classAverage).toFixed(2)
}

/**
 * "Form 1A · Term 2 · 24 learners · Class average 13.40": the class (or the prompt to pick one), the
 * term when there is one, and each count only once the reads behind it have arrived.
 */
export function reportsSubtitle(parts: {
  classLabel: string
  termName: string | null
  learners: string | null
  classAverage: string | null
}): string {
  let line = `${parts.classLabel}${parts.termName ? ` · ${parts.termName}` : ''}`
  if (parts.learners) line += ` · ${parts.learners}`
  if (parts.classAverage) line += ` · ${parts.classAverage}`
  return line
}

/** The band holding a subject's average out of 20, taken onto the school's own scale. */
export function subjectBand<B extends GradeBand>(average: number | null, scale: number, bands: readonly B[]): B | null {
  return average === null ? null : bandForScore((average / 20) * scale, bands)
}
