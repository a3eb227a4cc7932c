import { useAggregate, useDefinedQuery, useTableUpsert } from '../../../data/hooks/table-hooks'
import { attendanceDayTally, attendanceStatusTally, attendanceStudentTally, registerMarks } from '../queries'

/** Both entry screens upsert on the one key a record has: student, class and day. */
export const ATTENDANCE_KEY = 'student_id,class_id,date'

export function useAttendanceUpsert() {
  return useTableUpsert('attendance', ATTENDANCE_KEY)
}

/** One class's register on one day; nothing without a class or a complete date. */
export function useDayRegister(classId: string, date: string) {
  return useDefinedQuery(registerMarks, { eq: { class_id: classId, date }, enabled: Boolean(classId && date) })
}

/**
 * A class's register figures, counted where the records are: per student and per day. The class's
 * whole tally is the per-student counts added up, so it costs no read of its own.
 */
export function useClassAttendanceCounts(classId: string) {
  const options = { eq: { class_id: classId }, enabled: Boolean(classId) }
  return {
    byStudent: useAggregate(attendanceStudentTally, options),
    byDay: useAggregate(attendanceDayTally, options),
  }
}

/** A class's records of a term counted by status; nothing without both. */
export function useTermAttendanceCounts(classId: string, termId: string) {
  return useAggregate(attendanceStatusTally, {
    eq: { class_id: classId, term_id: termId },
    enabled: Boolean(classId && termId),
  })
}
