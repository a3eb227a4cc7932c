import { useTableQuery, useTableUpsert } from '../../../data/table-hooks'

/** Both entry screens upsert on the one key a record has: student, class and day. */
export const ATTENDANCE_KEY = 'student_id,class_id,date'

export function useAttendanceUpsert() {
  return useTableUpsert('attendance', ATTENDANCE_KEY)
}

/** One class's register on one day; nothing without a class or a complete date. */
export function useDayRegister(classId: string, date: string) {
  return useTableQuery('attendance', { eq: { class_id: classId, date }, enabled: Boolean(classId && date) })
}

export function useClassAttendance(classId: string) {
  return useTableQuery('attendance', { eq: { class_id: classId }, enabled: Boolean(classId) })
}
