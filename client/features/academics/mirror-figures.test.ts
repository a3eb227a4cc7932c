// The pages' figures from the mirror's grouped counts equal those tallied from the records one by one.
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import type { DefinedAggregate } from '../../data/queries/define-aggregate'
import type { FilterValue } from '../../data/store/mirror-query'
import type { TableName } from '../../data/schema/database'
import { createSqlServiceDouble } from '../../data/testing/sql-service-double'
import type { SqlServiceDouble } from '../../data/testing/sql-service-double'
import * as store from '../../data/store/local-store'
import { recentDays, tallyByStudent, tallyCounts } from '../assessment/attendance/attendance-model'
import { attendanceDayTally, attendanceStatusTally, attendanceStudentTally } from '../assessment/queries'
import { adminFigures, NO_FEES } from '../home/home-figures'
import { attendanceStatusCounts } from '../home/queries'
import { MIRROR_ATTENDANCE, mirrorStudentAttendance, mirrorStudentClasses } from '../people/students/student-figures'
import { buildClassInsights } from './class-insights'
import { classAttendanceCounts, classEnrolmentCounts } from './queries'

const STATUSES = ['present', 'present', 'late', 'absent', 'excused', 'present', 'sick', null]
// Three classes, seven students (s6 in two classes), 12 days; statuses cycle so every group differs.
const attendance = Array.from({ length: 12 }, (_, day) =>
  ['s0', 's1', 's2', 's3', 's4', 's5', 's6'].map((student, i) => ({
    id: `a-${day}-${student}`,
    student_id: student,
    class_id: `c${i % 3}`,
    date: `2026-03-${String(day + 1).padStart(2, '0')}`,
    status: STATUSES[(day * 3 + i) % STATUSES.length],
  })),
).flat()
// s6 is enrolled twice (its second class first by id), s2 and s5 in a class of no name, s4 also in a class not kept.
const enrollments = [
  ...attendance.slice(0, 7),
  { student_id: 's6', class_id: 'c1' },
  { student_id: 's4', class_id: 'gone' },
].map((row, i) => ({
  id: `e${i === 7 ? 0 : i + 1}`,
  student_id: row.student_id,
  class_id: row.class_id,
}))
const classes = [
  { id: 'c0', name: 'Form 1' },
  { id: 'c1', name: 'Choir' },
  { id: 'c2', name: '' },
]
// Each record as a group of one: what tallying the downloaded rows gave.
const ones = <R extends object>(rows: readonly R[]) => rows.map((row) => ({ ...row, count: 1 }))

let folder: string
let service: SqlServiceDouble

const counted = async <R>(aggregate: DefinedAggregate<TableName, R>, eq?: Record<string, FilterValue>) =>
  (await store.localAggregate(aggregate.kind as 'attendance', aggregate.groupBy, aggregate.measures, eq)) as R[]

beforeAll(async () => {
  folder = mkdtempSync(join(tmpdir(), 'talvo-figures-'))
  service = createSqlServiceDouble(folder)
  store.setSqlOpener(service.open)
  store.bindLocalAccount('figures')
  for (const row of attendance) await store.localUpsert('attendance', row)
  for (const row of enrollments) await store.localUpsert('enrollments', row)
  for (const row of classes) await store.localUpsert('classes', row)
})

afterAll(() => {
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

describe('figures counted by the mirror', () => {
  it('give the classes page the figures of the records themselves', async () => {
    const classSubjects: never[] = []
    expect(
      buildClassInsights(await counted(classEnrolmentCounts), await counted(classAttendanceCounts), classSubjects),
    ).toEqual(buildClassInsights(ones(enrollments), ones(attendance), classSubjects))
  })

  it("give the students list each student's records, those present or late, and class names", async () => {
    const tally = new Map<string, { student_id: string; records: number; attended: number }>()
    for (const row of attendance) {
      const entry = tally.get(row.student_id) ?? { student_id: row.student_id, records: 0, attended: 0 }
      entry.records += 1
      if (row.status === 'present' || row.status === 'late') entry.attended += 1
      tally.set(row.student_id, entry)
    }
    expect(await mirrorStudentAttendance()).toEqual(
      [...tally.values()].sort((a, b) => (a.student_id < b.student_id ? -1 : 1)),
    )
    expect(await mirrorStudentClasses()).toEqual([
      { student_id: 's0', classes: ['Form 1'] },
      { student_id: 's1', classes: ['Choir'] },
      { student_id: 's3', classes: ['Form 1'] },
      { student_id: 's4', classes: ['Choir'] },
      { student_id: 's6', classes: ['Choir', 'Form 1'] },
    ])
    // A large school's registers hold hundreds of thousands of records: the index answers, not the rows.
    const db = await store.getLocalDb()
    const plan = await db.select<{ detail: string }>(`EXPLAIN QUERY PLAN ${MIRROR_ATTENDANCE}`, [])
    expect(plan.map((step) => step.detail).join(' ')).toContain('USING INDEX attendance_by_student_id_status')
  })

  it("give the register one class's tallies and the dashboard one day's", async () => {
    const mine = attendance.filter((row) => row.class_id === 'c1')
    const eq = { class_id: 'c1' }
    expect(tallyCounts(await counted(attendanceStatusTally, eq))).toEqual(tallyCounts(ones(mine)))
    expect(tallyByStudent(await counted(attendanceStudentTally, eq))).toEqual(tallyByStudent(ones(mine)))
    expect(recentDays(await counted(attendanceDayTally, eq))).toEqual(recentDays(ones(mine)))
    expect(recentDays(ones(mine)).length).toBe(12)

    const now = new Date(2026, 2, 5, 9, 0)
    const today = attendance.filter((row) => row.date === '2026-03-05')
    const base = { fees: NO_FEES, now }
    const figures = adminFigures({
      ...base,
      todayCounts: await counted(attendanceStatusCounts, { date: '2026-03-05' }),
    })
    expect(figures).toEqual(adminFigures({ ...base, todayCounts: ones(today) }))
    expect(figures.markedToday).toBe(7)
  })
})
