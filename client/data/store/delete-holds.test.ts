// The delete rule on the desktop road: the mirror refuses before queuing, and a delete the backend
// still refuses at push brings the record back instead of losing it.
import { existsSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { i18n, i18nReady } from '../../i18n/i18n'
import { mirrorDeleteRefusal } from './delete-holds'
import { DeleteRefusedError, refusalFromBackend } from './delete-refusal'
import { bindLocalAccount, getLocalDb, localGet, localUpsert, setSqlOpener } from './local-store'
import type { MirroredTable } from './mirror-schema'
import { enqueueWrite, pushOutbox } from '../sync/outbox'
import { deleteLocal } from '../hooks/record-roads'
import { backendBinary, createSchoolAdmin, startLocalBackend } from '../testing/local-backend'
import type { LocalBackend } from '../testing/local-backend'
import { createSqlServiceDouble, type SqlServiceDouble } from '../testing/sql-service-double'

let folder: string
let service: SqlServiceDouble

const outbox = async () => (await getLocalDb()).select<{ row_id: string }>('SELECT row_id FROM outbox')

describe('the mirror refuses deletes that would take records of value', () => {
  beforeEach(async () => {
    await i18nReady
    await i18n.changeLanguage('en')
    folder = mkdtempSync(join(tmpdir(), 'talvo-delete-holds-'))
    service = createSqlServiceDouble(folder)
    setSqlOpener(service.open)
    bindLocalAccount(crypto.randomUUID())
    // Marks reach a class and a subject directly or only through a gradebook assessment.
    const rows: [MirroredTable, Record<string, unknown>][] = [
      ['terms', { id: 't1', academic_year_id: 'y1' }],
      ['terms', { id: 't2', academic_year_id: 'y1' }],
      ['terms', { id: 'empty-term', academic_year_id: 'y2' }],
      ['class_subjects', { id: 'cs1', class_id: 'c1', subject_id: 's1' }],
      ['assessments', { id: 'a1', class_subject_id: 'cs1' }],
      ['marks', { id: 'm1', term_id: 't1', class_id: 'c1', subject_id: 's1', assessment_type_id: 'at1' }],
      ['marks', { id: 'm2', term_id: 't2', assessment_id: 'a1' }],
      ['marks', { id: 'm3', term_id: 't2', assessment_id: 'a1', class_id: 'c1', subject_id: 's1' }],
      ['report_remarks', { id: 'r1', term_id: 't1' }],
      ['attendance', { id: 'at-1', class_id: 'c1', term_id: 't1' }],
      ['fee_items', { id: 'f1', class_id: 'c1' }],
      ['fee_items', { id: 'free-fee' }],
      ['student_fees', { id: 'sf1', fee_item_id: 'f1', student_id: 'st1' }],
      ['invoices', { id: 'i1', student_id: 'st2' }],
      ['payments', { id: 'p1', invoice_id: 'i1', student_id: 'st3' }],
      ['payments', { id: 'p2', student_id: 'st1' }],
    ]
    for (const [table, row] of rows) await localUpsert(table, row)
  })

  afterEach(() => {
    service.close()
    rmSync(folder, { recursive: true, force: true })
  })

  it.each([
    ['academic_years', 'y1', { marks: 3, report_remarks: 1 }],
    ['academic_years', 'y2', null],
    ['terms', 't2', { marks: 2 }],
    ['terms', 'empty-term', null],
    ['classes', 'c1', { marks: 3, attendance: 1, student_fees: 1 }],
    ['subjects', 's1', { marks: 3 }],
    ['class_subjects', 'cs1', { marks: 2 }],
    ['assessment_types', 'at1', { marks: 1 }],
    ['fee_items', 'f1', { student_fees: 1 }],
    ['fee_items', 'free-fee', null],
    ['invoices', 'i1', { payments: 1 }],
    // A student's payments count whether they name the student or the student's invoice.
    ['students', 'st1', { payments: 1 }],
    ['students', 'st2', { payments: 1 }],
    ['students', 'st-none', null],
    ['assessments', 'a1', null],
    ['teachers', 'anyone', null],
  ] as const)('%s %s: %j', async (table, id, counts) => {
    const refusal = await mirrorDeleteRefusal(table, id)
    expect(refusal?.counts ?? null).toEqual(counts)
    if (refusal) expect(refusal.reason).toBe(table === 'students' ? 'has_payments' : 'in_use')
  })

  it('refuses in the words of the backend, in the interface language, and queues nothing', async () => {
    await localUpsert('academic_years', { id: 'y1', name: '2026' })
    await expect(deleteLocal('academic_years', 'y1')).rejects.toThrow(
      'This academic year has 3 marks and 1 report remark. Delete or move them first; they are not deleted with it.',
    )
    await i18n.changeLanguage('fr')
    await expect(deleteLocal('students', 'st1')).rejects.toThrow(
      "Cet élève compte 1 paiement. Les paiements restent dans la comptabilité de l'école : un élève qui a des paiements ne peut pas être supprimé.",
    )
    expect(await outbox()).toEqual([])
    expect(await localGet('academic_years', 'y1')).not.toBeNull()
    await deleteLocal('terms', 'empty-term')
    expect((await outbox()).map((entry) => entry.row_id)).toEqual(['empty-term'])
  })
})

describe('reading the refusal from a backend error', () => {
  it.each([
    ['a refusal', { code: '23503', details: '{"reason":"in_use","table":"terms","counts":{"marks":2,"x":1}}' }, true],
    ['another code', { code: '23505', details: '{"reason":"in_use","table":"terms","counts":{"marks":2}}' }, false],
    ['plain details', { code: '23503', details: 'Key (id) is still referenced' }, false],
    [
      'an unknown kind',
      { code: '23503', details: '{"reason":"in_use","table":"schools","counts":{"marks":2}}' },
      false,
    ],
    ['no counts', { code: '23503', details: '{"reason":"in_use","table":"terms","counts":{}}' }, false],
  ])('%s', (_name, error, refused) => {
    const refusal = refusalFromBackend(error)
    expect(refusal !== null).toBe(refused)
    if (refusal) expect(refusal.counts).toEqual({ marks: 2 })
  })
})

describe.skipIf(!existsSync(backendBinary))('a delete the backend refuses at push', () => {
  let backend: LocalBackend
  beforeAll(async () => {
    folder = mkdtempSync(join(tmpdir(), 'talvo-delete-push-'))
    service = createSqlServiceDouble(folder)
    setSqlOpener(service.open)
    backend = await startLocalBackend()
  })
  afterAll(async () => {
    await backend.close()
    service.close()
    rmSync(folder, { recursive: true, force: true })
  })

  it('brings the record and what the screen removed with it back, and logs the refusal', async () => {
    await i18n.changeLanguage('en')
    const school = await createSchoolAdmin(backend, 'Refusing')
    bindLocalAccount(school.userId)
    const row = (table: string, values: Record<string, unknown>) =>
      backend.insert(table, { school_id: school.schoolId, ...values })
    const classId = row('classes', { name: 'Form 2' })
    const studentId = row('students', { first_name: 'Ivo', last_name: 'Held', status: 'active' })
    const enrolment = row('enrollments', { student_id: studentId, class_id: classId })
    // Attendance the mirror never pulled: only the backend knows the class holds it.
    row('attendance', { student_id: studentId, class_id: classId, date: '2026-02-02', status: 'present' })
    const klass = (await school.client.from('classes').select('*').eq('id', classId).single()).data
    await localUpsert('classes', klass)

    await enqueueWrite('classes', 'delete', classId, null, null)
    expect(await localGet('classes', classId)).toBeNull()
    expect(await pushOutbox(school.client)).toEqual({ pushed: 0, conflicts: 1, failed: 0 })

    expect(await localGet('classes', classId)).toMatchObject({ name: 'Form 2' })
    expect(await localGet('enrollments', enrolment)).toMatchObject({ class_id: classId })
    expect(await outbox()).toEqual([])
    const [logged] = await (
      await getLocalDb()
    ).select<{ server_payload: string }>('SELECT server_payload FROM conflict_log')
    expect(JSON.parse(logged?.server_payload ?? '{}')).toEqual({
      __push_failed__: true,
      op: 'delete',
      error: new DeleteRefusedError({ table: 'classes', reason: 'in_use', counts: { attendance: 1 } }).message,
    })
  })
})
