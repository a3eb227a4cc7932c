// The students list's per-student figures counted where the rows are: the backend's procedures on the
// browser road, the same SQL over the mirror in the desktop shell. One row per student either way,
// so a school of thousands costs one small reply per figure, not its attendance and enrolment tables.
import { untypedBackend } from '../../../core/backend/backend-client'
import { tableRoad } from '../../../data/hooks/table-hooks'
import { localSelect } from '../../../data/store/local-store'
import { fieldExpression as f } from '../../../data/store/mirror-query'

/** A student's attendance records, and among them those present or late. */
export interface StudentAttendance {
  student_id: string
  records: number
  attended: number
}

/** The names of the classes a student is enrolled in, in enrolment order. */
export interface StudentClasses {
  student_id: string
  classes: string[]
}

/** Counted from the mirror's index on student and status alone, without reading the records. */
export const MIRROR_ATTENDANCE = `SELECT ${f('student_id')} AS student_id, COUNT(*) AS records,
  SUM(CASE WHEN ${f('status')} IN ('present', 'late') THEN 1 ELSE 0 END) AS attended
FROM attendance GROUP BY 1 ORDER BY 1`

const enrolment = (field: string) => `json_extract(e.data, '$.${field}')`
const MIRROR_CLASS_NAMES = `SELECT ${enrolment('student_id')} AS student_id, json_extract(c.data, '$.name') AS name
FROM enrollments e JOIN classes c ON c.id = ${enrolment('class_id')}
WHERE COALESCE(json_extract(c.data, '$.name'), '') <> '' ORDER BY 1, e.id`

/** One row per student from its enrolments' class names, in the order given. */
export function classesByStudent(rows: readonly { student_id: string; name: string }[]): StudentClasses[] {
  const grouped: StudentClasses[] = []
  for (const row of rows) {
    const last = grouped[grouped.length - 1]
    if (last?.student_id === row.student_id) last.classes.push(row.name)
    else grouped.push({ student_id: row.student_id, classes: [row.name] })
  }
  return grouped
}

export function mirrorStudentAttendance(): Promise<StudentAttendance[]> {
  return localSelect<StudentAttendance>(['attendance'], MIRROR_ATTENDANCE, [])
}

export async function mirrorStudentClasses(): Promise<StudentClasses[]> {
  return classesByStudent(
    await localSelect<{ student_id: string; name: string }>(['enrollments', 'classes'], MIRROR_CLASS_NAMES, []),
  )
}

async function procedure<T>(name: string): Promise<T[]> {
  const { data, error } = await untypedBackend.rpc(name)
  if (error) throw new Error(error.message)
  return (data ?? []) as T[]
}

/** Each student's attendance counts on the road the attendance kind takes. */
export function readStudentAttendance(): Promise<StudentAttendance[]> {
  return tableRoad('attendance') === 'local' ? mirrorStudentAttendance() : procedure('student_attendance')
}

/** Each student's class names on the road the enrolments take. */
export function readStudentClasses(): Promise<StudentClasses[]> {
  return tableRoad('enrollments') === 'local' ? mirrorStudentClasses() : procedure('student_classes')
}
