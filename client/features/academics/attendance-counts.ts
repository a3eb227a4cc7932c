// Attendance figures are read as grouped counts (one row per group and status), never as the rows.
import type { StatusCount } from '../assessment/attendance/attendance-model'

export interface AttendanceTally {
  records: number
  present: number
}

/** Adds a group's count to a tally: every record counts, and present or late ones count as attended. */
export function tallyStatus(tally: AttendanceTally, row: StatusCount): void {
  const count = row.count
  tally.records += count
  if (row.status === 'present' || row.status === 'late') tally.present += count
}
