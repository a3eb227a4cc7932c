// An ordered read walked page by page as the screens walk it (after the last row's order values and
// id, expressed as a logic filter) gives every row once and in the same order as one whole read, with
// page boundaries inside runs of equal values, empty values in either direction, and values holding
// the dialect's own syntax (commas, dots, colons, parentheses, quotes, backslashes).
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import type { SupabaseClient } from '@supabase/supabase-js'
import { readOrderedPages, type OrderKey } from '../../../client/data/hooks/paged-read.ts'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

let backend: Backend
let s: School

const ROOMS = ['B, annex', null, 'A.1', 'B, annex', '(lab)', 'say "hi"', 'back\\slash', '', null, 'B, annex']
const LAST_NAMES = ['Dupont, Jr.', 'Dupont, Jr.', 'Dupont, Jr.', 'Martin', 'Dupont', "O'Neil", 'Dupont, Jr.', 'Ba:ba']

before(async () => {
  backend = await startBackend()
  s = await createSchool(backend, 'ordered')
  for (let i = 0; i < 24; i++)
    insertRow(backend, 'timetable_slots', {
      school_id: s.id,
      class_id: s.classId,
      day_of_week: 1 + (i % 3),
      start_time: `0${8 + (i % 2)}:${i % 4 === 0 ? '00' : '30'}:00`,
      end_time: '10:00:00',
      room: ROOMS[i % ROOMS.length],
    })
  for (const last_name of LAST_NAMES)
    insertRow(backend, 'students', { school_id: s.id, first_name: 'P', last_name, status: 'active' })
})
after(async () => {
  await backend?.stop()
})

function ordered(client: SupabaseClient, table: string, order: OrderKey[], after: string | null, size: number) {
  let request = client.from(table).select('*', { count: 'exact' })
  if (after !== null) request = request.or(after)
  for (const key of order) request = request.order(key.column, { ascending: key.ascending ?? true })
  return request.order('id', { ascending: true }).limit(size)
}

async function walkMatchesWholeRead(table: string, order: OrderKey[]) {
  const client = s.admin.client
  const whole = await ordered(client, table, order, null, 10_000)
  assert.equal(whole.error, null)
  const expected = (whole.data as { id: string }[]).map((row) => row.id)
  assert.ok(expected.length > 5)
  for (const size of [1, 2, 3, 5, 7]) {
    const rows = await readOrderedPages<{ id: string }>(
      order,
      (after, limit) => ordered(client, table, order, after, limit),
      size,
    )
    assert.deepEqual(
      rows.map((row) => row.id),
      expected,
      `${table} by ${JSON.stringify(order)} in pages of ${size}`,
    )
  }
}

test('periods by day and start time: runs of equal days and times, times holding colons', async () => {
  await walkMatchesWholeRead('timetable_slots', [{ column: 'day_of_week' }, { column: 'start_time' }])
})

test('periods by room, empty rooms last ascending and first descending, rooms holding the syntax', async () => {
  await walkMatchesWholeRead('timetable_slots', [{ column: 'room' }])
  await walkMatchesWholeRead('timetable_slots', [{ column: 'room', ascending: false }])
  await walkMatchesWholeRead('timetable_slots', [{ column: 'room', ascending: false }, { column: 'start_time' }])
  await walkMatchesWholeRead('timetable_slots', [{ column: 'day_of_week', ascending: false }, { column: 'room' }])
})

test('students by last name, a run of names holding a comma crossing page boundaries', async () => {
  await walkMatchesWholeRead('students', [{ column: 'last_name' }])
})

test('a quoted value holding the syntax filters as the literal value', async () => {
  const { data, error } = await s.admin.client.from('students').select('last_name').or('last_name.eq."Dupont, Jr."')
  assert.equal(error, null)
  assert.equal(data?.length, 4)
  const nested = await s.admin.client
    .from('timetable_slots')
    .select('room')
    .or('room.eq."say \\"hi\\"",and(room.eq."back\\\\slash",day_of_week.gt.0)')
  assert.equal(nested.error, null)
  assert.deepEqual([...new Set(nested.data?.map((row) => row.room))].sort(), ['back\\slash', 'say "hi"'])
})
