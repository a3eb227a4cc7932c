/** The settings forms' rules, as pure functions. */
import type { DataRecord } from '../../data/store/mirror-query'

/** The field's number; 0 when empty or not a number. */
export function numberOrZero(input: unknown): number {
  const text = typeof input === 'string' ? input.trim() : input
  if (text === '' || text === null || text === undefined) return 0
  const value = Number(text)
  return Number.isFinite(value) ? value : 0
}

/** A weight must be a number greater than 0 (a weighted mean divides by the weights' sum). */
export function isValidWeight(input: string): boolean {
  const value = Number(input.trim())
  return input.trim() !== '' && Number.isFinite(value) && value > 0
}

export function totalWeight(types: readonly DataRecord[]): number {
  // Summed in hundredths so 33.33 + 33.33 + 33.34 gives exactly 100.
  return Math.round(types.reduce((sum, type) => sum + numberOrZero(type.weight) * 100, 0)) / 100
}

export const nullIfBlank = (text: string): string | null => text.trim() || null

export interface YearDraft {
  name: string
  start: string
  end: string
}

/** A new year is current only when the school has none yet (the list must have loaded). */
export function yearValues(draft: YearDraft, schoolId: string, existingYears: number): DataRecord {
  return {
    school_id: schoolId,
    name: draft.name.trim(),
    start_date: draft.start || null,
    end_date: draft.end || null,
    is_current: existingYears === 0,
  }
}

export interface BandDraft {
  min: string
  max: string
  grade: string
  remark: string
}

export function bandValues(draft: BandDraft, schoolId: string): DataRecord {
  return {
    school_id: schoolId,
    grade: draft.grade.trim(),
    min_score: numberOrZero(draft.min),
    max_score: numberOrZero(draft.max),
    remark: nullIfBlank(draft.remark),
  }
}

export function termsOfYear(terms: readonly DataRecord[], yearId: unknown): DataRecord[] {
  return terms.filter((term) => term.academic_year_id === yearId)
}
