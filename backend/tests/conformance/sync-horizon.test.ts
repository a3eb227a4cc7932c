// The bound by which the desktop sync reads only what changed since its last run: every version
// written after the answer is later than `settled`, whichever way it was written.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

let backend: Backend
let s: School

before(async () => {
  backend = await startBackend()
  s = await createSchool(backend, 'horizon')
})
after(async () => {
  await backend?.stop()
})

interface Horizon {
  settled: string
  since: string
}

const STAMP = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}\+00:00$/

async function horizon(): Promise<Horizon> {
  const { data, error } = await s.admin.client.rpc('sync_horizon')
  assert.equal(error, null, JSON.stringify(error))
  return data as Horizon
}

/** The ids of the school's rows of `table` whose version is later than `after`, as the sync reads them. */
async function changedAfter(table: string, after: string): Promise<string[]> {
  const column = table === 'deleted_records' ? 'row_id' : 'id'
  const { data, error } = await s.admin.client
    .from(table)
    .select(`${column},updated_at`)
    .eq('school_id', s.id)
    .gt('updated_at', after)
  assert.equal(error, null, JSON.stringify(error))
  return (data as Record<string, string>[]).map((row) => row[column] as string).sort()
}

describe('sync_horizon', () => {
  test('every version written after the answer is later than it, whichever way it was written', async () => {
    const db = s.admin.client
    const edited = insertRow(backend, 'subjects', { school_id: s.id, name: 'Latin' })
    const touched = insertRow(backend, 'subjects', { school_id: s.id, name: 'Greek' })
    const deleted = insertRow(backend, 'subjects', { school_id: s.id, name: 'Hebrew' })
    insertRow(backend, 'subjects', { school_id: s.id, name: 'Untouched' })
    const first = await horizon()
    assert.match(first.settled, STAMP)
    assert.match(first.since, STAMP)
    assert.ok(first.since <= first.settled)

    // Written straight after the answer, often within its millisecond: through the table interface, by
    // the backend's own SQL that leaves the version to its trigger, and a deletion's tombstone.
    const inserted = (await db.from('subjects').insert({ school_id: s.id, name: 'Music' }).select('id').single()).data
      ?.id as string
    assert.equal((await db.from('subjects').update({ name: 'Latin II' }).eq('id', edited)).error, null)
    backend.db().prepare("UPDATE subjects SET name = 'Greek II' WHERE id = ?").run(touched)
    assert.equal((await db.from('subjects').delete().eq('id', deleted)).error, null)

    assert.deepEqual(await changedAfter('subjects', first.settled), [edited, inserted, touched].sort())
    assert.deepEqual(await changedAfter('deleted_records', first.settled), [deleted])

    // Nothing written since: the next answer leaves nothing to read again.
    const second = await horizon()
    assert.ok(second.settled > first.settled)
    assert.equal(second.since, first.since)
    assert.deepEqual(await changedAfter('subjects', second.settled), [])
  })

  test('waits for a write another program holds open, so a version under the bound is never still to come', async () => {
    const file = backend.db()
    file.exec('BEGIN IMMEDIATE')
    let id: string
    let answered = false
    const asked = horizon().then((answer) => {
      answered = true
      return answer
    })
    try {
      id = insertRow(backend, 'subjects', { school_id: s.id, name: 'Written while asked' })
      // The answer cannot come while the write is open, however long it takes to commit.
      await new Promise((done) => setTimeout(done, 300))
      assert.equal(answered, false)
    } finally {
      file.exec('COMMIT')
    }
    const { settled } = await asked
    const { data } = await s.admin.client.from('subjects').select('updated_at').eq('id', id).single()
    assert.ok((data?.updated_at as string) <= settled, 'the open write is under the bound once it answers')
  })

  test('needs a session', async () => {
    assert.equal((await backend.client().rpc('sync_horizon')).error?.code, '42501')
  })
})
