// A grouped read walked page by page as the screens walk it (by the first grouping column, `gte` the
// last value seen, ordered by every grouping column, a page limit) gives every group once, with the
// counts of the rows the caller may read.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import type { SupabaseClient } from '@supabase/supabase-js'
import { readAggregatePages } from '../../../client/data/hooks/paged-read.ts'
import { startBackend, createSchool, insertRow, type Backend, type School } from './support/backend.ts'

let backend: Backend
let s: School
const rows: { student_id: string; status: string }[] = []

before(async () => {
  backend = await startBackend()
  s = await createSchool(backend, 'pages')
  const students = [s.childId, s.otherChildId]
  for (const name of ['Cy', 'Di', 'Ed'])
    students.push(
      insertRow(backend, 'students', { school_id: s.id, first_name: name, last_name: 'P', status: 'active' }),
    )
  const statuses = ['present', 'absent', 'late', 'excused', 'present']
  students.forEach((student, i) =>
    statuses.slice(0, i + 1).forEach((status, day) => {
      const date = `2026-02-0${day + 1}`
      insertRow(backend, 'attendance', { school_id: s.id, student_id: student, class_id: s.classId, date, status })
      rows.push({ student_id: student, status })
    }),
  )
})
after(async () => {
  await backend?.stop()
})

const groupKey = (row: Record<string, unknown>) => `${row.student_id}|${row.status}`

function tally(list: { student_id: string; status: string }[]): Record<string, number> {
  const counts: Record<string, number> = {}
  for (const row of list) counts[groupKey(row)] = (counts[groupKey(row)] ?? 0) + 1
  return counts
}

async function pagedCounts(client: SupabaseClient, size: number) {
  const groupBy = ['student_id', 'status']
  const got = await readAggregatePages(
    groupBy,
    (after, limit) => {
      let request = client.from('attendance').select('student_id, status, count()').eq('class_id', s.classId)
      if (after !== null) request = request.gte('student_id', after)
      for (const column of groupBy) request = request.order(column, { ascending: true })
      return request.limit(limit)
    },
    size,
  )
  return Object.fromEntries(got.map((row) => [groupKey(row), row.count]))
}

test('every group arrives once whatever the page size', async () => {
  const expected = tally(rows)
  for (const size of [5, 6, 7, 1000])
    assert.deepEqual(await pagedCounts(s.admin.client, size), expected, `pages of ${size}`)
})

test("a family's pages hold only its own child's groups", async () => {
  const own = tally(rows.filter((row) => row.student_id === s.childId))
  assert.deepEqual(await pagedCounts(s.parent.client, 5), own)
})
