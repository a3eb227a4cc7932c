// The figures a class's page, a teacher's page and a report card show, tallied straight from the
// backend's stored records, and a script that reads the figure cards a page shows, so a suite can
// compare the two on either road.
import { DatabaseSync } from 'node:sqlite'
import { join } from 'node:path'

/** Label → value of every figure card on the page (labels as written, before any capitalising style). */
export const SHOWN_FIGURES = `
  const shown = {}
  for (const value of document.querySelectorAll('main .text-2xl')) {
    const label = value.parentElement && value.parentElement.querySelector('p')
    if (label) shown[label.textContent.trim()] = value.textContent.trim()
  }
  return shown`

const percent = (part: number, whole: number) => (whole > 0 ? `${Math.round((part / whole) * 100)}%` : '—')

export interface DetailFigures {
  classId: string
  /** The class page's cards. */
  classCards: Record<string, string>
  teacherId: string
  /** "2 classes · 40 learners" */
  teacherSummary: string
  /** The teacher page's cards. */
  teacherCards: Record<string, string>
  studentId: string
  /** The report card's attendance rate and its days line, for the current term. */
  cardAttendance: { rate: string; days: string }
}

/**
 * Figures for the first class by name, its homeroom teacher and its first learner with attendance
 * records, tallied with SQL over the backend's data folder.
 */
export function detailFigures(dataDir: string): DetailFigures {
  const db = new DatabaseSync(join(dataDir, 'talvo.db'), { readOnly: true })
  const one = <T>(sql: string, ...values: string[]) => db.prepare(sql).get(...values) as T
  try {
    const klass = one<{ id: string; teacher_id: string }>(
      'SELECT id, teacher_id FROM classes WHERE teacher_id IS NOT NULL ORDER BY name LIMIT 1',
    )
    const attendanceOf = (classIds: string) =>
      one<{ records: number; attended: number }>(
        `SELECT count(*) AS records, coalesce(sum(status IN ('present', 'late')), 0) AS attended
         FROM attendance WHERE class_id IN (SELECT value FROM json_each(?))`,
        classIds,
      )
    const learnersOf = (classIds: string) =>
      one<{ n: number }>(
        'SELECT count(*) AS n FROM enrollments WHERE class_id IN (SELECT value FROM json_each(?))',
        classIds,
      ).n
    const classIds = JSON.stringify([klass.id])
    const subjects = one<{ n: number }>(
      `SELECT count(*) AS n FROM class_subjects cs JOIN subjects s ON s.id = cs.subject_id
       WHERE cs.class_id = ? AND coalesce(s.name, '') <> ''`,
      klass.id,
    ).n
    const classAttendance = attendanceOf(classIds)

    // A teacher teaches their homeroom classes, the classes of their subjects and of this term's periods.
    const term = one<{ id: string; start_date: string; end_date: string }>(
      'SELECT id, start_date, end_date FROM terms WHERE is_current = 1 LIMIT 1',
    )
    const teacher = klass.teacher_id
    const periods = one<{ n: number }>(
      'SELECT count(*) AS n FROM timetable_slots WHERE teacher_id = ? AND (term_id IS NULL OR term_id = ?)',
      teacher,
      term.id,
    ).n
    const taught = (
      db
        .prepare(
          `SELECT id AS class_id FROM classes WHERE teacher_id = ?1
           UNION SELECT class_id FROM class_subjects WHERE teacher_id = ?1
           UNION SELECT class_id FROM timetable_slots WHERE teacher_id = ?1 AND class_id IS NOT NULL
             AND (term_id IS NULL OR term_id = ?2)`,
        )
        .all(teacher, term.id) as { class_id: string }[]
    ).map((row) => row.class_id)
    const taughtIds = JSON.stringify(taught)
    const teacherAttendance = attendanceOf(taughtIds)
    const learners = learnersOf(taughtIds)

    const student = one<{ id: string }>(
      `SELECT e.student_id AS id FROM enrollments e WHERE e.class_id = ?
         AND EXISTS (SELECT 1 FROM attendance a WHERE a.student_id = e.student_id)
       ORDER BY e.student_id LIMIT 1`,
      klass.id,
    ).id
    // The term's records: those stamped with it, and unstamped ones dated inside it.
    const termDays = one<{ total: number; attended: number }>(
      `SELECT count(*) AS total, coalesce(sum(status IN ('present', 'late')), 0) AS attended FROM attendance
       WHERE student_id = ?1 AND (term_id = ?2 OR (term_id IS NULL AND date BETWEEN ?3 AND ?4))`,
      student,
      term.id,
      term.start_date,
      term.end_date,
    )
    return {
      classId: klass.id,
      classCards: {
        Students: String(learnersOf(classIds)),
        Subjects: String(subjects),
        Attendance: percent(classAttendance.attended, classAttendance.records),
      },
      teacherId: teacher,
      teacherSummary: `${taught.length} classes · ${learners} learners`,
      teacherCards: {
        Classes: String(taught.length),
        Learners: String(learners),
        'On the timetable': String(periods),
        Attendance: percent(teacherAttendance.attended, teacherAttendance.records),
      },
      studentId: student,
      cardAttendance: {
        rate: percent(termDays.attended, termDays.total),
        days: termDays.total === 1 ? '1 day recorded' : `${termDays.total} days recorded`,
      },
    }
  } finally {
    db.close()
  }
}
