// One current academic year and one current term per school: the set_current_period procedure
// moves the flag in one transaction, and the table interface refuses a second current row.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { startBackend, createSchool, type Backend, type School } from './support/backend.ts'

let backend: Backend
let a: School
let b: School

before(async () => {
  backend = await startBackend()
  a = await createSchool(backend, 'alpha')
  b = await createSchool(backend, 'beta')
})
after(() => backend.stop())

const currentTerms = async (school: School) => {
  const { data, error } = await school.admin.client.from('terms').select('name').eq('is_current', true)
  assert.equal(error, null)
  return (data ?? []).map((row) => row.name)
}

describe('current year and term', () => {
  test('a second current term is refused through the table interface', async () => {
    const db = a.admin.client
    const { data: year } = await db.from('academic_years').select('id').single()
    const inserted = await db
      .from('terms')
      .insert({ school_id: a.id, academic_year_id: year!.id, name: 'Term 2', is_current: true })
    assert.equal(inserted.error?.code, '23505')
    const added = await db
      .from('terms')
      .insert({ school_id: a.id, academic_year_id: year!.id, name: 'Term 2' })
      .select('id')
      .single()
    assert.equal(added.error, null)
    const updated = await db.from('terms').update({ is_current: true }).eq('id', added.data!.id)
    assert.equal(updated.error?.code, '23505')
    assert.deepEqual(await currentTerms(a), ['Term 1'])
    // Another school's current term is no obstacle.
    assert.deepEqual(await currentTerms(b), ['Term 1'])
  })

  test('set_current_period moves the flag and returns every row of the kind', async () => {
    const db = a.admin.client
    const { data: term2 } = await db.from('terms').select('id, updated_at').eq('name', 'Term 2').single()
    const { data, error } = await db.rpc('set_current_period', { _kind: 'terms', _id: term2!.id })
    assert.equal(error, null)
    const flags = Object.fromEntries(
      (data as { id: string; is_current: boolean }[]).map((row) => [row.id, row.is_current]),
    )
    assert.deepEqual(flags, { [a.termId]: false, [term2!.id]: true })
    assert.deepEqual(await currentTerms(a), ['Term 2'])
    assert.deepEqual(await currentTerms(b), ['Term 1'])
    // The version moves, so desktop copies taken before see the change as newer.
    const { data: after } = await db.from('terms').select('updated_at').eq('id', term2!.id).single()
    assert.notEqual(after!.updated_at, term2!.updated_at)
  })

  test("only an administrator of the row's school may call it, for years and terms only", async () => {
    const refused = [
      await a.teacher.client.rpc('set_current_period', { _kind: 'terms', _id: a.termId }),
      await b.admin.client.rpc('set_current_period', { _kind: 'terms', _id: a.termId }),
      await a.admin.client.rpc('set_current_period', { _kind: 'students', _id: a.childId }),
      await backend.client().rpc('set_current_period', { _kind: 'terms', _id: a.termId }),
    ]
    assert.deepEqual(
      refused.map((r) => r.error?.code),
      ['42501', 'P0002', '22023', '42501'],
    )
    assert.deepEqual(await currentTerms(a), ['Term 2'])
  })
})
