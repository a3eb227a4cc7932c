/**
 * Calendar days as the user lives them. "Today" for registers, payments and the home
 * figures is the local calendar day; the UTC day is wrong for much of the school day
 * away from UTC. File-name dates alone stay UTC (see csv.ts).
 */

const pad = (n: number) => String(n).padStart(2, '0')

/** The local calendar day of `date` as "YYYY-MM-DD". */
export function localDateIso(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`
}

/** Today's local calendar day as "YYYY-MM-DD". */
export function todayLocal(now: Date = new Date()): string {
  return localDateIso(now)
}

/** Midnight at the start of a "YYYY-MM-DD" day in local time; null when the text is not such a day. */
export function parseLocalDate(day: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day)
  if (!match) return null
  const [year, month, dayOfMonth] = [Number(match[1]), Number(match[2]), Number(match[3])]
  const date = new Date(year, month - 1, dayOfMonth)
  return date.getFullYear() === year && date.getMonth() === month - 1 && date.getDate() === dayOfMonth ? date : null
}

/** The day `days` calendar days after `day` (negative goes back), by calendar, so a daylight-saving change never skips or repeats a day. */
export function addLocalDays(day: string, days: number): string {
  const date = parseLocalDate(day)
  if (!date) throw new RangeError(`Not a calendar day: ${day}`)
  date.setDate(date.getDate() + days)
  return localDateIso(date)
}
