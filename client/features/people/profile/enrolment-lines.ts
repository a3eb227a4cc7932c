// How the student profile lists a student's classes and what it offers to enrol in.
import { DAY_NAMES, formatTime } from '../../../data/values/format'
import type { Row } from '../../../data/schema/database'

export interface EnrolledClass {
  id: string
  name: string
  subject?: string | null
  room?: string | null
  day_of_week?: number | null
  start_time?: string | null
  end_time?: string | null
  teachers?: { id: string; full_name: string } | null
}

export interface Enrolment {
  id: string
  classes: EnrolledClass | null
}

/** Classes the student is not yet in; an enrolment whose class is gone blocks nothing. */
export function enrolOptions<C extends Pick<Row<'classes'>, 'id'>>(
  classes: readonly C[],
  enrolments: readonly Enrolment[],
): C[] {
  const taken = new Set(enrolments.flatMap((row) => (row.classes ? [row.classes.id] : [])))
  return classes.filter((klass) => !taken.has(klass.id))
}

/** "Monday 8:00 AM–9:00 AM · Room 4"; "—" without a day (Sunday is day 0). */
export function scheduleLine(klass: EnrolledClass): string {
  const day = klass.day_of_week
  let line = '—'
  if (day !== null && day !== undefined) {
    line = `${DAY_NAMES[day]} ${formatTime(klass.start_time)}`
    if (klass.end_time) line += `–${formatTime(klass.end_time)}`
  }
  return klass.room ? `${line} · ${klass.room}` : line
}
