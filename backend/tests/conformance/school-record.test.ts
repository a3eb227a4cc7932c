// The school record's field rules hold on the backend too, whichever client writes it.
import { after, before, test } from 'node:test'
import assert from 'node:assert/strict'
import { createSchool, startBackend, type Backend, type School } from './support/backend.ts'

let backend: Backend
let school: School

before(async () => {
  backend = await startBackend()
  school = await createSchool(backend, 'rules')
})

after(async () => {
  await backend?.stop()
})

const nextYear = new Date().getUTCFullYear() + 1

// The stored row as the backend's own file holds it, whatever a client is allowed to read back.
const storedSchool = () => backend.db().prepare('SELECT * FROM schools WHERE id = ?').get(school.id)

test('a school record that breaks a field rule is refused with its reason and nothing is stored', async () => {
  const db = school.admin.client
  const before = storedSchool()
  for (const [change, says] of [
    [{ website: 'javascript:alert(1)' }, /website/],
    [{ founded_year: nextYear }, /founded_year: enter a year no later than/],
    [{ email: 'nope' }, /email: enter a valid e-mail address/],
    [{ phone: 'not a phone ☎' }, /phone/],
    [{ student_count_estimate: -5 }, /cannot be negative/],
    [{ principal_name: 'P'.repeat(300) }, /at most 200/],
    [{ name: '   ' }, /cannot be empty/],
    // A valid field beside a refused one is not stored either: the whole write is refused.
    [{ city: 'Douala', website: 'javascript:alert(1)' }, /website/],
  ] as const) {
    const { error } = await db.from('schools').update(change).eq('id', school.id)
    assert.match(error?.message ?? '', says, JSON.stringify(change))
  }
  // Not a column changed, not even the row's version.
  assert.deepEqual(storedSchool(), before)
})

test('a well-formed record is stored and reads back as written', async () => {
  const db = school.admin.client
  const written = {
    website: 'https://lycee.example',
    founded_year: nextYear - 1,
    email: 'office@lycee.example',
    phone: '+237 699 00 11',
  }
  const { error } = await db.from('schools').update(written).eq('id', school.id)
  assert.equal(error, null)
  const { data, error: readError } = await db
    .from('schools')
    .select('website, founded_year, email, phone')
    .eq('id', school.id)
    .single()
  assert.equal(readError, null)
  assert.deepEqual(data, written)
  const row = storedSchool() as Record<string, unknown>
  assert.deepEqual(Object.fromEntries(Object.keys(written).map((key) => [key, row[key]])), written, 'the stored row')
})
