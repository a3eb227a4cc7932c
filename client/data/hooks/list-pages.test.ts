// A list read page by page from the mirror gives every row once, in the order the backend gives
// it (empty values last ascending, first descending; ties by id), whatever the page size.
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest'
import * as store from '../store/local-store'
import { createSqlServiceDouble } from '../testing/sql-service-double'
import type { SqlServiceDouble } from '../testing/sql-service-double'
import { defineQuery } from '../queries/define-query'
import type { DataRecord } from '../store/mirror-query'
import { readDefinedPage } from './list-pages'

// Two at one time, two without a time, an id that sorts before the others at a shared time.
const payments = [
  { id: 'p3', student_id: 's1', paid_at: '2026-01-02T10:00:00Z', amount: 1 },
  { id: 'p1', student_id: 's2', paid_at: '2026-01-05T10:00:00Z', amount: 2 },
  { id: 'p5', student_id: 's1', paid_at: null, amount: 3 },
  { id: 'p2', student_id: 's1', paid_at: '2026-01-02T10:00:00Z', amount: 4 },
  { id: 'p4', student_id: 'gone', paid_at: '2026-01-09T10:00:00Z', amount: 5 },
  { id: 'p0', student_id: 's2', amount: 6 },
  { id: 'p6', student_id: 's2', paid_at: '2025-12-31T23:59:59Z', amount: 7 },
]
const students = [
  { id: 's1', first_name: 'Ada', last_name: 'Obi' },
  { id: 's2', first_name: 'Ben', last_name: 'Tall' },
]

let folder: string
let service: SqlServiceDouble

beforeAll(async () => {
  vi.stubGlobal('window', { __TALVO_BRIDGE__: {} })
  folder = mkdtempSync(join(tmpdir(), 'talvo-pages-'))
  service = createSqlServiceDouble(folder)
  store.setSqlOpener(service.open)
  store.bindLocalAccount('pages')
  for (const row of payments) await store.localUpsert('payments', row)
  for (const row of students) await store.localUpsert('students', row)
})

afterAll(() => {
  service.close()
  rmSync(folder, { recursive: true, force: true })
  vi.unstubAllGlobals()
})

async function walk(ascending: boolean, size: number): Promise<DataRecord[]> {
  const query = defineQuery('payments', {
    embeds: { students: { table: 'students', one: 'student_id', columns: ['first_name'] } },
    order: { column: 'paid_at', ascending },
  })
  const rows: DataRecord[] = []
  let after: DataRecord | null = null
  for (let guard = 0; guard < 20; guard++) {
    const page = (await readDefinedPage(query, after, size)) as DataRecord[]
    rows.push(...page)
    if (page.length < size) return rows
    after = page[page.length - 1]!
  }
  throw new Error('the pages never ended')
}

describe('a list read a page at a time from the mirror', () => {
  it.each([
    [false, ['p0', 'p5', 'p4', 'p1', 'p2', 'p3', 'p6']],
    [true, ['p6', 'p2', 'p3', 'p1', 'p4', 'p0', 'p5']],
  ])('ascending %s: every row once in the backend order, for any page size', async (ascending, ids) => {
    for (const size of [1, 2, 3, 7, 50])
      expect(
        (await walk(ascending, size)).map((row) => row.id),
        `size ${size}`,
      ).toEqual(ids)
  })

  it('attaches each row its related record, or none when it is not kept', async () => {
    const [first, second] = await walk(false, 2)
    expect(first?.students).toEqual({ first_name: 'Ben' })
    const gone = (await walk(false, 50)).find((row) => row.id === 'p4')
    expect(gone?.students).toBeNull()
    expect(second?.students).toEqual({ first_name: 'Ada' })
  })
})
