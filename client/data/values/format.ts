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

/** A stored day or timestamp as a Date: "YYYY-MM-DD" is that local day; longer fractions of a second are cut to milliseconds. */
function toDate(value: string | Date | null | undefined): Date | null {
  if (value === null || value === undefined || value === '') return null
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value)
  const date = day
    ? new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3]))
    : new Date(value.replace(/(\.\d{3})\d+/, '$1'))
  return Number.isNaN(date.getTime()) ? null : date
}

/** A day in the interface language ("17 Dec 2026", "17 déc. 2026"); a dash when there is none. */
export function formatDay(value: string | Date | null | undefined, language: string): string {
  const date = toDate(value)
  return date ? date.toLocaleDateString(language, { day: 'numeric', month: 'short', year: 'numeric' }) : '—'
}

/** A moment in the interface language, day and local time to the minute; a dash when there is none. */
export function formatDateTime(value: string | Date | null | undefined, language: string): string {
  const date = toDate(value)
  return date
    ? date.toLocaleString(language, {
        day: 'numeric',
        month: 'short',
        year: 'numeric',
        hour: 'numeric',
        minute: '2-digit',
      })
    : '—'
}
