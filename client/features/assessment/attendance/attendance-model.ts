// Attendance figures: tallies, the four rate formulas, recent days, the rows a save writes
// and the register CSV. Pure, so every screen computes them the same way.
import { csvText } from '../../../data/values/csv'
import { parseLocalDate } from '../../../data/values/local-date'
import { wholePercent } from '../../../data/values/rounding'
import type { Insert, Row } from '../../../data/schema/database'

export const ATTENDANCE_STATUSES = ['present', 'absent', 'late', 'excused'] as const
export type AttendanceStatus = (typeof ATTENDANCE_STATUSES)[number]

export function isAttendanceStatus(value: unknown): value is AttendanceStatus {
  return (ATTENDANCE_STATUSES as readonly unknown[]).includes(value)
}

export interface AttendanceTally {
  present: number
  absent: number
  late: number
  excused: number
  total: number
}

export const emptyTally = (): AttendanceTally => ({ present: 0, absent: 0, late: 0, excused: 0, total: 0 })

/** An unknown status counts only in `total`. */
export function tallyStatuses(statuses: Iterable<unknown>): AttendanceTally {
  const tally = emptyTally()
  for (const status of statuses) {
    if (isAttendanceStatus(status)) tally[status] += 1
    tally.total += 1
  }
  return tally
}

/** A record without a status counts only in `total`, like an unknown one. */
export const tallyRecords = (records: readonly Partial<Pick<Row<'attendance'>, 'status'>>[]) =>
  tallyStatuses(records.map((record) => record.status))

/** Records of one status, as a grouped count returns them. */
export interface StatusCount {
  status?: Row<'attendance'>['status'] | null
  count: number
}

/** The tally of grouped counts; like `tallyStatuses`, an unknown status counts only in `total`. */
export function tallyCounts(counts: readonly StatusCount[]): AttendanceTally {
  const tally = emptyTally()
  for (const row of counts) {
    const count = Number(row.count) || 0
    if (isAttendanceStatus(row.status)) tally[row.status] += count
    tally.total += count
  }
  return tally
}

// The four rates; each a whole percent, or null when there is nothing to count.
/** Formula 1, (present + late) / all: the report card's term attendance. */
export const attendedRate = (t: AttendanceTally) => wholePercent(t.present + t.late, t.total)
/** Formula 2, (present + late + excused) / all: the register's figures, bars and CSV. */
export const tallyRate = (t: AttendanceTally) => wholePercent(t.present + t.late + t.excused, t.total)
/** Formula 4, present / all: the report batches. */
export const presentRate = (t: AttendanceTally) => wholePercent(t.present, t.total)

/** Formula 3, (present + late) / the records that are not excused; only excused records give 100. */
export function termPresentRate(tally: AttendanceTally): number | null {
  if (tally.total === 0) return null
  const counted = tally.total - tally.excused
  return counted === 0 ? 100 : wholePercent(tally.present + tally.late, counted)
}

export interface RecentDay {
  date: string
  tally: AttendanceTally
  rate: number | null
}

/** The `limit` most recent dates (text order) of a class's counts by date and status, oldest first. */
export function recentDays(
  counts: readonly (StatusCount & Partial<Pick<Row<'attendance'>, 'date'>>)[],
  limit = 14,
): RecentDay[] {
  const byDate = groupCounts(counts, (row) => row.date ?? '')
  byDate.delete('')
  return [...byDate.keys()]
    .sort()
    .slice(-limit)
    .map((date) => {
      const tally = tallyCounts(byDate.get(date) ?? [])
      return { date, tally, rate: tallyRate(tally) }
    })
}

/** Each student's tally from counts by student and status. */
export function tallyByStudent(
  counts: readonly (StatusCount & { student_id?: unknown })[],
): Map<string, AttendanceTally> {
  // Kept loose: the report batches hand over counts of their own untyped shape.
  const byStudent = groupCounts(counts, (row) => String(row.student_id))
  return new Map([...byStudent].map(([id, list]) => [id, tallyCounts(list)]))
}

function groupCounts<R extends StatusCount>(counts: readonly R[], keyOf: (row: R) => string): Map<string, R[]> {
  const groups = new Map<string, R[]>()
  for (const row of counts) {
    const key = keyOf(row)
    groups.set(key, [...(groups.get(key) ?? []), row])
  }
  return groups
}

/** Student id → stored status of one day's records. */
export function storedStatuses(
  records: readonly Pick<Row<'attendance'>, 'student_id' | 'status'>[] | undefined,
): Record<string, string> {
  const map: Record<string, string> = {}
  for (const record of records ?? []) map[record.student_id] = record.status
  return map
}

/** What the register and the marks panels read of a student. */
export type Student = Pick<Row<'students'>, 'id'> & { first_name?: string | null; last_name?: string | null }

export const fullName = (student: Student) => `${student.first_name ?? ''} ${student.last_name ?? ''}`.trim()

/** The students of a roster read (enrolments with their student embedded); missing students are skipped. */
/**
 * The term a register of `day` belongs to: the one whose start and end dates both hold it.
 * Null when no term does, so a day between terms is never filed under the current one.
 */
export function termForDay<T extends Pick<Row<'terms'>, 'start_date' | 'end_date'>>(
  terms: readonly T[] | undefined,
  day: string,
): T | null {
  if (!parseLocalDate(day)) return null
  return (
    (terms ?? []).find((term) => {
      const start = term.start_date?.slice(0, 10) ?? ''
      const end = term.end_date?.slice(0, 10) ?? ''
      return start !== '' && end !== '' && start <= day && day <= end
    }) ?? null
  )
}

/** A register can only record a day that has come: `day` after today's local day is refused. */
export function isFutureDay(day: string, today: string): boolean {
  return day > today
}

export function rosterStudents<S extends Student>(enrolments: readonly { students?: S | null }[] | undefined): S[] {
  const students: S[] = []
  for (const row of enrolments ?? []) {
    const student = row.students
    if (student && student.id) students.push(student)
  }
  return students
}

/** By last name and first name, locale-aware. */
export function sortByName<S extends Student>(students: readonly S[]): S[] {
  const key = (s: Student) => `${s.last_name ?? ''} ${s.first_name ?? ''}`
  return [...students].sort((a, b) => key(a).localeCompare(key(b)))
}

export function matchesSearch(student: Student, search: string): boolean {
  return fullName(student).toLowerCase().includes(search.trim().toLowerCase())
}

/**
 * The register writes one row per roster student, an unmarked student as present, stamped with
 * the current term so term figures and report cards count it (no term: the stored term stays).
 */
export function registerRows(
  roster: readonly Student[],
  statuses: Readonly<Record<string, string>>,
  base: { school_id: string; class_id: string; date: string; term_id: string | null },
): Insert<'attendance'>[] {
  const { term_id, ...rest } = base
  return roster.map((student) => ({
    ...rest,
    ...(term_id ? { term_id } : {}),
    student_id: student.id,
    status: statuses[student.id] ?? 'present',
  }))
}

/** The class panel writes only the students it marked, with its term and marker. */
export function panelRows(
  roster: readonly Student[],
  statuses: Readonly<Record<string, string>>,
  base: { school_id: string; class_id: string; date: string; term_id: string | null; marked_by: string },
): Insert<'attendance'>[] {
  return roster.flatMap((student) => {
    const status = statuses[student.id]
    return status ? [{ ...base, student_id: student.id, status }] : []
  })
}

export const ATTENDANCE_CSV_HEADER = [
  'Student',
  'Status',
  'Days marked',
  'Present',
  'Absent',
  'Late',
  'Excused',
  'Attendance %',
] as const

export function attendanceCsv(
  roster: readonly Student[],
  statuses: Readonly<Record<string, string>>,
  tallies: ReadonlyMap<string, AttendanceTally>,
  className: string,
  date: string,
): { text: string; fileName: string } {
  const rows = roster.map((student) => {
    const t = tallies.get(student.id) ?? emptyTally()
    return [
      fullName(student),
      statuses[student.id] ?? '',
      t.total,
      t.present,
      t.absent,
      t.late,
      t.excused,
      tallyRate(t),
    ]
  })
  const slug = className.replace(/\s+/g, '-').toLowerCase()
  return { text: csvText(ATTENDANCE_CSV_HEADER, rows), fileName: `attendance-${slug}-${date}.csv` }
}

/** A short local date ("Mon, 2 Mar"); text that is not a calendar day is shown unchanged. */
export function formatRegisterDay(day: string, locale?: string): string {
  const date = parseLocalDate(day)
  if (!date) return day
  return date.toLocaleDateString(locale, { weekday: 'short', day: 'numeric', month: 'short' })
}
