import { describe, expect, it } from 'vitest'
import { describeRecord, failureReason } from './conflict-subject'
import type { RecordLookup } from './conflict-subject'
import type { DataRecord } from './mirror-query'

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
