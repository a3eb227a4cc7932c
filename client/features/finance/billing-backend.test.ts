// Billing on the backend road, through supabase-js against the real local backend: a school with
// more students than one write may carry (1,000 records) is billed whole. Needs the built backend (scripts/build.sh).
import { existsSync } from 'node:fs'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { backendBinary, createSchoolAdmin, startLocalBackend } from '../../data/testing/local-backend'
import type { LocalBackend, SchoolAdmin } from '../../data/testing/local-backend'
import { billRemote, chargeFor } from './billing'

describe.skipIf(!existsSync(backendBinary))('billing through the backend', () => {
  let backend: LocalBackend
  let school: SchoolAdmin

  beforeAll(async () => {
    backend = await startLocalBackend()
    school = await createSchoolAdmin(backend, 'Billing School')
  })
  afterAll(async () => {
    await backend.close()
  })

  it('bills more students than one write may carry, and a second run bills nobody new', async () => {
    const termId = backend.insert('terms', { school_id: school.schoolId, name: 'Term 1', is_current: 1 })
    const item = {
      id: backend.insert('fee_items', {
        school_id: school.schoolId,
        name: 'Tuition',
        category: 'tuition',
        amount: 100,
      }),
      name: 'Tuition',
      amount: 100,
    }
    const students = Array.from({ length: 1001 }, (_, i) =>
      backend.insert('students', {
        school_id: school.schoolId,
        first_name: 'Pupil',
        last_name: `${i}`,
        status: 'active',
      }),
    )
    const charges = students.map((id) => chargeFor(item, school.schoolId, id, termId))
    expect(await billRemote(charges, school.client)).toBe(1001)
    expect(await billRemote(charges, school.client)).toBe(0)
    expect(backend.query('SELECT count(*) AS n FROM student_fees WHERE fee_item_id = ?', item.id)).toEqual([
      { n: 1001 },
    ])
  })
})
