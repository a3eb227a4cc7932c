const MONEY = new Intl.NumberFormat('en-US', { maximumFractionDigits: 0, minimumFractionDigits: 0 })

/** The currency, a space, then the amount grouped en-US style and rounded half away from zero. */
export function formatMoney(amount: number | string | null | undefined, currency = 'XAF'): string {
  return `${currency} ${MONEY.format(Number(amount ?? 0))}`
}

export interface GradeBandLike {
  min_score: number | string
  max_score: number | string
}

/** The first band whose range holds the score, both ends included; scores are on the bands' own scale. */
export function bandForScore<B extends GradeBandLike>(score: number | null | undefined, bands: readonly B[]): B | null {
  if (score === null || score === undefined) return null
  return bands.find((band) => Number(band.min_score) <= score && score <= Number(band.max_score)) ?? null
}

/** Weekday names by `day_of_week` 0 to 6; fixed English in both languages. */
export const DAY_NAMES = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'] as const

/** "14:05:00" → "2:05 PM"; seconds are dropped and an empty time shows a dash. */
export function formatTime(time: string | null | undefined): string {
  if (!time) return '—'
  const [hourText, minutes = ''] = time.split(':')
  const hour = Number(hourText)
  const suffix = hour >= 12 ? 'PM' : 'AM'
  return `${hour % 12 || 12}:${minutes} ${suffix}`
}
