// What the register screen derives from the roster and the day's statuses (stored, with the
// drafts over them): the day's tally and the learners the search and filter leave.
import type { AttendanceStatus, AttendanceTally, Student } from './attendance-model'
import { matchesSearch, tallyStatuses } from './attendance-model'

/** Every learner, those not yet marked, or those with one status. */
export type RegisterFilter = 'all' | 'unmarked' | AttendanceStatus

type Statuses = Readonly<Record<string, string>>

/** The day's tally over the roster: only the roster's learners count, and unmarked ones are not counted. */
export function rosterDayTally(roster: readonly Student[], statuses: Statuses): AttendanceTally {
  return tallyStatuses(roster.flatMap((s) => (statuses[s.id] ? [statuses[s.id]] : [])))
}

/** The learners whose name matches the search and whose status the filter keeps. */
export function filterRegister(
  roster: readonly Student[],
  statuses: Statuses,
  search: string,
  filter: RegisterFilter,
): Student[] {
  return roster.filter((student) => {
    if (!matchesSearch(student, search)) return false
    if (filter === 'all') return true
    if (filter === 'unmarked') return !statuses[student.id]
    return statuses[student.id] === filter
  })
}

/** Every learner of the roster marked present, the drafts "Mark all present" makes. */
export const allPresent = (roster: readonly Student[]): Record<string, string> =>
  Object.fromEntries(roster.map((s) => [s.id, 'present']))
