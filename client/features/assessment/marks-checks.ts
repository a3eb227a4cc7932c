// Checks on what is typed into mark, maximum and weight fields, shared by the gradebook and the
// class marks panel. Each returns the catalogue key of the message (with its values), or null.

export interface CheckMessage {
  key: string
  values?: Record<string, unknown>
}

const parse = (text: string) => (text.trim() === '' ? null : Number(text))

/** A score must be a number from 0 to the maximum, both included. Empty is no mark. */
export function checkScore(text: string, max: number): CheckMessage | null {
  const score = parse(text)
  if (score === null) return null
  return Number.isFinite(score) && score >= 0 && score <= max ? null : { key: 'app.marks.scoreRange', values: { max } }
}

/** A maximum ("Out of") must be above 0; empty takes the default. */
export function checkMax(text: string): CheckMessage | null {
  const max = parse(text)
  return max === null || (Number.isFinite(max) && max > 0) ? null : { key: 'app.marks.maxPositive' }
}

/** A weight must be above 0; empty takes the default. */
export function checkWeight(text: string): CheckMessage | null {
  const weight = parse(text)
  return weight === null || (Number.isFinite(weight) && weight > 0) ? null : { key: 'app.marks.weightPositive' }
}

/** The typed number, or `fallback` when the field is empty. */
export function numberField(text: string, fallback: number): number {
  const value = parse(text)
  return value === null ? fallback : value
}

/**
 * The scores a marks save writes: every filled entry, and a null score for an entry that was
 * stored and has been emptied (null is "no mark"), so clearing a mark really removes it.
 * Entries that fail `checkScore` come back in `errors` and nothing should be written.
 */
export function scoresToSave(
  studentIds: readonly string[],
  entries: Readonly<Record<string, string>>,
  stored: Readonly<Record<string, string>>,
  max: number,
): { scores: { studentId: string; score: number | null }[]; errors: Record<string, CheckMessage> } {
  const scores: { studentId: string; score: number | null }[] = []
  const errors: Record<string, CheckMessage> = {}
  for (const studentId of studentIds) {
    const text = (entries[studentId] ?? '').trim()
    if (text === '') {
      if ((stored[studentId] ?? '') !== '') scores.push({ studentId, score: null })
      continue
    }
    const problem = checkScore(text, max)
    if (problem) errors[studentId] = problem
    else scores.push({ studentId, score: Number(text) })
  }
  return { scores, errors }
}
