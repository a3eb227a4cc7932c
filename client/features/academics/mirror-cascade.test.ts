import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { bindLocalAccount, localQuery, localUpsert, setSqlOpener } from '../../data/store/local-store'
import type { MirroredTable } from '../../data/store/mirror-schema'
import { createSqlServiceDouble, type SqlServiceDouble } from '../../data/testing/sql-service-double'
import { removeClassDependents, removeSubjectDependents, removeYearDependents } from './mirror-cascade'

let folder: string
let service: SqlServiceDouble

beforeEach(async () => {
  folder = mkdtempSync(join(tmpdir(), 'talvo-cascade-'))
  service = createSqlServiceDouble(folder)
  setSqlOpener(service.open)
  bindLocalAccount(crypto.randomUUID())
  const rows: [MirroredTable, Record<string, unknown>][] = [
    ['enrollments', { id: 'e1', class_id: 'a', student_id: 's1' }],
    ['enrollments', { id: 'e2', class_id: 'b', student_id: 's1' }],
    ['class_subjects', { id: 'cs1', class_id: 'a', subject_id: 'maths' }],
    ['class_subjects', { id: 'cs2', class_id: 'b', subject_id: 'maths' }],
    ['class_subjects', { id: 'cs3', class_id: 'b', subject_id: 'art' }],
    ['timetable_slots', { id: 'p1', class_id: 'a', subject_id: 'art', day_of_week: 1 }],
    ['timetable_slots', { id: 'p2', class_id: 'b', subject_id: 'maths', day_of_week: 1 }],
    ['attendance', { id: 'at1', class_id: 'a', status: 'present' }],
    ['terms', { id: 't1', academic_year_id: 'y1', is_current: true }],
    ['terms', { id: 't2', academic_year_id: 'y2', is_current: false }],
  ]
  for (const [table, row] of rows) await localUpsert(table, row)
})

afterEach(() => {
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

const ids = async (table: MirroredTable) => (await localQuery(table)).map((row) => row.id).sort()

describe('mirror cascade', () => {
  it("removes a deleted class's enrolments, class subjects, periods and attendance, and nothing else", async () => {
    await removeClassDependents('a')
    expect(await ids('enrollments')).toEqual(['e2'])
    expect(await ids('class_subjects')).toEqual(['cs2', 'cs3'])
    expect(await ids('timetable_slots')).toEqual(['p2'])
    expect(await ids('attendance')).toEqual([])
  })

  it("removes a deleted subject's class subjects and keeps its periods without the subject", async () => {
    await removeSubjectDependents('maths')
    expect(await ids('class_subjects')).toEqual(['cs3'])
    const periods = await localQuery('timetable_slots')
    expect(periods.map((row) => [row.id, row.subject_id]).sort()).toEqual([
      ['p1', 'art'],
      ['p2', null],
    ])
  })

  it("removes a deleted year's terms, so no deleted term stays current in the mirror", async () => {
    await removeYearDependents('y1')
    expect(await ids('terms')).toEqual(['t2'])
  })
})
