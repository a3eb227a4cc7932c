import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { conflictSubject, describeRecord, failureReason } from './conflict-subject'
import type { RecordLookup } from './conflict-subject'
import { bindLocalAccount, localGet, localUpsert, setSqlOpener } from '../store/local-store'
import type { DataRecord } from '../store/mirror-query'
import { createSqlServiceDouble } from '../testing/sql-service-double'

const mirror: Record<string, DataRecord> = {
  s1: { id: 's1', first_name: 'Ana', last_name: 'Mbarga' },
  c1: { id: 'c1', name: 'Form 2A' },
  f1: { id: 'f1', name: 'Tuition' },
  t1: { id: 't1', name: 'Term 1' },
  g1: { id: 'g1', full_name: 'Grace Ade', phone: '+237 600' },
}
const lookup: RecordLookup = async (_kind, id) => mirror[id] ?? null

describe('describeRecord', () => {
  it.each<[string, DataRecord, string, string[]]>([
    [
      'attendance: the student, the class and the day',
      { id: 'a', student_id: 's1', class_id: 'c1', date: '2026-03-04', status: 'present' },
      'en',
      ['Ana Mbarga', 'Form 2A', 'Mar 4, 2026'],
    ],
    [
      'the day in the reader’s language',
      { id: 'a', student_id: 's1', date: '2026-03-04' },
      'fr',
      ['Ana Mbarga', '4 mars 2026'],
    ],
    [
      'a charge: the student, the fee item and the term',
      { id: 'x', student_id: 's1', fee_item_id: 'f1', term_id: 't1' },
      'en',
      ['Ana Mbarga', 'Tuition', 'Term 1'],
    ],
    ['a record with its own name', { id: 'g1', full_name: 'Grace Ade' }, 'en', ['Grace Ade']],
    [
      'related records this device lacks are left out',
      { id: 'a', student_id: 'gone', class_id: 'c1' },
      'en',
      ['Form 2A'],
    ],
    ['nothing to name it by', { id: 'a', status: 'late' }, 'en', []],
  ])('%s', async (_name, record, language, words) => {
    expect(await describeRecord(record, lookup, language)).toEqual(words)
  })
})

describe('failureReason', () => {
  it.each([
    ['duplicate key value violates unique constraint "payments_school_id_receipt_number_key"', 'duplicate'],
    ['insert or update on table "enrollments" violates foreign key constraint', 'missingReference'],
    ['null value in column "name" of relation "classes" violates not-null constraint', 'missingValue'],
    ['new row violates row-level security policy for table "payments"', 'notAllowed'],
    ['No attendance record with id 4f0c was updated', 'gone'],
    ['TypeError: fetch failed', 'unreachable'],
    ['new row for relation "marks" violates check constraint "marks_score_check"', 'invalidValue'],
    ['something nobody foresaw', 'refused'],
    [undefined, 'refused'],
  ])('%s → %s', (message, reason) => {
    expect(failureReason(message)).toBe(reason)
  })
})

describe('conflictSubject', () => {
  const folder = mkdtempSync(join(tmpdir(), 'talvo-conflict-subject-'))
  const service = createSqlServiceDouble(folder)
  beforeAll(async () => {
    setSqlOpener(service.open)
    bindLocalAccount('conflict-subject-account')
    await localUpsert('students', { id: 's1', first_name: 'Ana', last_name: 'Mbarga' })
    await localUpsert('classes', { id: 'c1', name: 'Form 2A' })
    await localUpsert('attendance', { id: 'a1', student_id: 's1', class_id: 'c1', date: '2026-03-04', status: 'late' })
  })
  afterAll(() => {
    service.close()
    rmSync(folder, { recursive: true, force: true })
  })

  it.each([
    {
      name: 'a given-up update, whose entry holds only the changed field, from the mirror copy',
      row_id: 'a1',
      local: { id: 'a1', status: 'present' },
      server: { __push_failed__: true, op: 'update', error: 'No attendance record with id a1 was updated' },
    },
    {
      name: "an insert that lost against another device's row, which the mirror does not hold",
      row_id: 'gone',
      local: { id: 'b9', student_id: 's1', class_id: 'c1', date: '2026-03-04', status: 'present' },
      server: { id: 'b9', student_id: 's1', class_id: 'c1', date: '2026-03-04', status: 'absent' },
    },
  ])('$name', async ({ row_id, local, server }) => {
    const row = {
      table_name: 'attendance',
      row_id,
      local_payload: JSON.stringify(local),
      server_payload: JSON.stringify(server),
    }
    expect(await conflictSubject(row, localGet, 'en')).toBe('Ana Mbarga · Form 2A · Mar 4, 2026')
  })
})
