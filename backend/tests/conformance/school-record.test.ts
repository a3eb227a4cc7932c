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

test('a school record that breaks a field rule is refused with its reason and nothing is stored', async () => {
  const db = school.admin.client
  for (const [change, says] of [
    [{ website: 'javascript:alert(1)' }, /website/],
    [{ founded_year: nextYear }, /founded_year: enter a year no later than/],
    [{ email: 'nope' }, /email: enter a valid e-mail address/],
    [{ phone: 'not a phone ☎' }, /phone/],
    [{ student_count_estimate: -5 }, /cannot be negative/],
    [{ principal_name: 'P'.repeat(300) }, /at most 200/],
    [{ name: '   ' }, /cannot be empty/],
  ] as const) {
    const { error } = await db.from('schools').update(change).eq('id', school.id)
    assert.match(error?.message ?? '', says, JSON.stringify(change))
  }
  const { data } = await db.from('schools').select('website, founded_year, email, name').eq('id', school.id).single()
  assert.equal(data!.website, null)
  assert.equal(data!.founded_year, null)
  assert.notEqual(data!.name.trim(), '')
})

test('a well-formed record is stored', async () => {
  const db = school.admin.client
  const { error } = await db
    .from('schools')
    .update({
      website: 'https://lycee.example',
      founded_year: nextYear - 1,
      email: 'office@lycee.example',
      phone: '+237 699 00 11',
    })
    .eq('id', school.id)
  assert.equal(error, null)
})
