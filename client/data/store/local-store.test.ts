import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createSqlServiceDouble } from '../testing/sql-service-double'
import type { SqlServiceDouble } from '../testing/sql-service-double'
import { buildFilterClause } from './mirror-query'

type Store = typeof import('./local-store')

let folder: string
let service: SqlServiceDouble
let store: Store

async function freshStore(account = 'account-a'): Promise<Store> {
  vi.resetModules()
  const module = await import('./local-store')
  module.setSqlOpener(service.open)
  module.bindLocalAccount(account)
  return module
}

beforeEach(async () => {
  folder = mkdtempSync(join(tmpdir(), 'talvo-store-'))
  service = createSqlServiceDouble(folder)
  store = await freshStore()
})

afterEach(() => {
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

describe('localQuery filters', () => {
  beforeEach(async () => {
    await store.localUpsert('terms', { id: 't1', name: 'One', is_current: true, day_of_week: 1 })
    await store.localUpsert('terms', { id: 't2', name: 'Two', is_current: false, day_of_week: 3 })
    await store.localUpsert('terms', { id: 't3', name: 'true', is_current: null })
    await store.localUpsert('terms', { id: 't4', name: 'Four', day_of_week: '1' })
  })

  const ids = async (eq: Record<string, string | number | boolean | null | undefined>) =>
    (await store.localQuery('terms', { eq })).map((row) => row.id).sort()

  it.each([
    ['boolean true', { is_current: true }, ['t1']],
    ['text true', { is_current: 'true' }, ['t1']],
    ['boolean false', { is_current: false }, ['t2']],
    ['text false', { is_current: 'false' }, ['t2']],
    ['number matches whole number', { day_of_week: 3 }, ['t2']],
    ['number matches real', { day_of_week: 1.0 }, ['t1']],
    ['text never matches a number', { day_of_week: '3' }, []],
    ['text matches text exactly', { day_of_week: '1' }, ['t4']],
    ['string true matches a text field', { name: 'true' }, ['t3']],
    ['case-sensitive', { name: 'one' }, []],
    ['empty string is dropped', { name: '' }, ['t1', 't2', 't3', 't4']],
    ['null is dropped', { is_current: null }, ['t1', 't2', 't3', 't4']],
    ['undefined is dropped', { is_current: undefined, name: 'Two' }, ['t2']],
    ['json type names never match', { name: 'text', day_of_week: 'integer' }, []],
    ['several filters all apply', { is_current: true, day_of_week: 1 }, ['t1']],
  ])('%s', async (_label, eq, expected) => {
    expect(await ids(eq)).toEqual(expected)
  })

  it.each([
    ['attendance', { class_id: 'c1', date: '2026-03-02' }, 'attendance_by_class_id_date_status'],
    ['attendance', { date: '2026-03-02' }, 'attendance_by_date_status'],
    ['marks', { student_id: 's1', term_id: 't1' }, 'marks_by_student_id_term_id'],
    ['class_subjects', { class_id: 'c1' }, 'class_subjects_by_class_id'],
  ] as const)('reads %s through its index', async (table, eq, index) => {
    const db = await store.getLocalDb()
    const { clause, values } = buildFilterClause(eq)
    const plan = await db.select<{ detail: string }>(`EXPLAIN QUERY PLAN SELECT data FROM ${table} ${clause}`, values)
    expect(plan.map((step) => step.detail).join(' ')).toContain(`USING INDEX ${index}`)
  })

  it('serves a boolean filter from an index without losing its rule', async () => {
    const db = await store.getLocalDb()
    await db.execute("CREATE INDEX terms_by_is_current ON terms (json_extract(data, '$.is_current'))")
    await store.localUpsert('terms', { id: 't5', is_current: 1 })
    const { clause, values } = buildFilterClause({ is_current: true })
    const plan = await db.select<{ detail: string }>(`EXPLAIN QUERY PLAN SELECT data FROM terms ${clause}`, values)
    expect(plan.map((step) => step.detail).join(' ')).toContain('USING INDEX terms_by_is_current')
    expect(await ids({ is_current: true })).toEqual(['t1'])
    expect(await ids({ is_current: 'true' })).toEqual(['t1'])
  })

  it('rejects a field name that is not a plain identifier', async () => {
    await expect(store.localQuery('terms', { eq: { "name') OR 1=1 --": 'x' } })).rejects.toThrow('Invalid field name')
  })
})

describe('localQuery ordering', () => {
  it.each([
    [true, ['x', 'a', 'b']],
    [false, ['b', 'a', 'x']],
  ])('ascending %s puts empty values at the right end', async (ascending, expected) => {
    await store.localUpsert('students', { id: 'b', last_name: 'B' })
    await store.localUpsert('students', { id: 'x', last_name: null })
    await store.localUpsert('students', { id: 'a', last_name: 'A' })
    const rows = await store.localQuery('students', { order: { column: 'last_name', ascending } })
    expect(rows.map((row) => row.id)).toEqual(expected)
  })

  it('compares texts by code unit and keeps equal keys in database order', async () => {
    await store.localUpsert('students', { id: '1', last_name: 'adam' })
    await store.localUpsert('students', { id: '2', last_name: 'Zoe' })
    await store.localUpsert('students', { id: '3', last_name: 'Zoe', rank: 10 })
    const rows = await store.localQuery('students', { order: { column: 'last_name' } })
    expect(rows.map((row) => row.id)).toEqual(['2', '3', '1'])
    const numbers = await store.localQuery('students', { order: { column: 'rank', ascending: false } })
    expect(numbers[0]?.id).toBe('3')
  })
})

describe('reads of named fields', () => {
  beforeEach(async () => {
    await store.localUpsert('students', {
      id: 's1',
      first_name: 'Ana',
      last_name: 'Mbarga',
      address: { city: 'Yaoundé', lines: ['1 Rue'] },
      is_boarder: true,
      rank: 2.5,
      notes: 'long text the list never shows',
    })
    await store.localUpsert('students', { id: 's2', first_name: 'Ben', last_name: 'Abena' })
  })

  it('brings only the named fields, with their JSON types, nested values whole and a missing one as null', async () => {
    const rows = await store.localQuery('students', {
      fields: ['id', 'first_name', 'address', 'is_boarder', 'rank'],
      order: { column: 'last_name' },
    })
    expect(rows).toEqual([
      { id: 's2', first_name: 'Ben', address: null, is_boarder: null, rank: null, last_name: 'Abena' },
      {
        id: 's1',
        first_name: 'Ana',
        address: { city: 'Yaoundé', lines: ['1 Rue'] },
        is_boarder: true,
        rank: 2.5,
        last_name: 'Mbarga',
      },
    ])
    const listed = await store.localQueryIn('students', 'id', ['s1'], ['first_name'])
    expect(listed).toEqual([{ first_name: 'Ana' }])
  })

  it('refuses a field name that is not a plain identifier', async () => {
    await expect(store.localQuery('students', { fields: ["id', data -> '$"] })).rejects.toThrow('Invalid field name')
  })
})

describe('primary-key operations', () => {
  it('replaces a record whole, reads missing ids as null and deletes missing ids quietly', async () => {
    await store.localUpsert('classes', { id: 'c1', name: 'A', room: '1' })
    await store.localUpsert('classes', { id: 'c1', name: 'B' })
    expect(await store.localGet('classes', 'c1')).toEqual({ id: 'c1', name: 'B' })
    expect(await store.localQuery('classes')).toHaveLength(1)
    expect(await store.localGet('classes', 'missing')).toBeNull()
    await expect(store.localDelete('classes', 'missing')).resolves.toBeUndefined()
    await store.localDelete('classes', 'c1')
    expect(await store.localGet('classes', 'c1')).toBeNull()
  })

  it('stores undefined members not at all', async () => {
    await store.localUpsert('classes', { id: 'c1', name: 'A', room: undefined })
    expect(Object.keys((await store.localGet('classes', 'c1')) ?? {})).toEqual(['id', 'name'])
  })

  it('refuses a table outside the mirrored kinds', async () => {
    // @ts-expect-error: the kind is checked at run time as well
    await expect(store.localGet('invites; DROP TABLE outbox', 'x')).rejects.toThrow('Not a mirrored table')
  })
})

describe('opening', () => {
  it('creates the 26 mirror tables and the bookkeeping tables in order, in one call', async () => {
    await store.getLocalDb()
    expect(service.statements).toHaveLength(1)
    const creates = (service.statements[0]?.query ?? '').split(';\n').filter((q) => q.startsWith('CREATE TABLE'))
    expect(creates).toHaveLength(29)
    expect(creates[0]).toBe('CREATE TABLE IF NOT EXISTS schools (id TEXT PRIMARY KEY, data TEXT NOT NULL)')
    expect(creates.slice(26).map((q) => q.split(' ')[5])).toEqual(['outbox', 'conflict_log', 'sync_meta'])
  })

  it('keeps a failed open failed for the rest of the page load', async () => {
    let calls = 0
    store.setSqlOpener(async () => {
      calls += 1
      throw 'invalid connection url: x'
    })
    store.bindLocalAccount('account-b')
    await expect(store.getLocalDb()).rejects.toBe('invalid connection url: x')
    store.setSqlOpener(service.open)
    await expect(store.localQuery('terms')).rejects.toBe('invalid connection url: x')
    expect(calls).toBe(1)
  })
})

describe('accounts', () => {
  it("keeps each account's mirror, outbox and conflicts apart, and finds them again", async () => {
    await store.localUpsert('students', { id: 's1', last_name: 'Mine' })
    const db = await store.getLocalDb()
    await db.execute(
      "INSERT INTO outbox (id, table_name, row_id, op, payload, created_at) VALUES ('o1', 'students', 's1', 'insert', '{}', 'now')",
    )

    store.bindLocalAccount('account-b')
    expect(await store.localQuery('students')).toEqual([])
    expect(await (await store.getLocalDb()).select('SELECT * FROM outbox')).toEqual([])

    const reloaded = await freshStore('account-a')
    expect(await reloaded.localGet('students', 's1')).toEqual({ id: 's1', last_name: 'Mine' })
    expect(await (await reloaded.getLocalDb()).select('SELECT id FROM outbox')).toEqual([{ id: 'o1' }])
  })

  it('refuses an account id that could leave the application folder', () => {
    expect(() => store.bindLocalAccount('../../etc/passwd')).toThrow('Invalid account id')
  })
})

describe('localAggregate', () => {
  beforeEach(async () => {
    const mark = (id: string, student: string, date: string, status: string) =>
      store.localUpsert('attendance', { id, student_id: student, class_id: 'c1', date, status })
    await mark('a1', 's1', '2026-01-05', 'present')
    await mark('a2', 's1', '2026-01-06', 'absent')
    await mark('a3', 's2', '2026-01-05', 'present')
    await store.localUpsert('payments', { id: 'p1', student_id: 's1', amount: 1500 })
    await store.localUpsert('payments', { id: 'p2', student_id: 's1', amount: 2500 })
    await store.localUpsert('payments', { id: 'p3', student_id: 's2', amount: null })
  })

  it('counts and sums each group under the filters, as the backend does', async () => {
    const byStatus = await store.localAggregate('attendance', ['status'], { days: { count: true } })
    expect(byStatus.sort((a, b) => String(a.status).localeCompare(String(b.status)))).toEqual([
      { status: 'absent', days: 1 },
      { status: 'present', days: 2 },
    ])
    expect(
      await store.localAggregate('attendance', ['status'], { days: { count: true } }, { date: '2026-01-06' }),
    ).toEqual([{ status: 'absent', days: 1 }])
    const paid = await store.localAggregate('payments', ['student_id'], { paid: { sum: 'amount' }, n: { count: true } })
    expect(paid.sort((a, b) => String(a.student_id).localeCompare(String(b.student_id)))).toEqual([
      { student_id: 's1', paid: 4000, n: 2 },
      { student_id: 's2', paid: null, n: 1 },
    ])
    expect(await store.localAggregate('payments', [], { total: { sum: 'amount' } })).toEqual([{ total: 4000 }])
  })

  // The lists count every attendance record of the school by status: the count must walk an index
  // in group order, never every stored row (a large school holds hundreds of thousands).
  // The pages count attendance records by status, for the school or one class or day: each count
  // must walk an index in group order, never the stored rows (a large school holds hundreds of
  // thousands, read from all over the file).
  it.each([
    ['per student', ['student_id', 'status'], {}, 'attendance_by_student_id_status', 3],
    ['per class', ['class_id', 'status'], {}, 'attendance_by_class_id_status', 2],
    [
      "a class's per student",
      ['student_id', 'status'],
      { class_id: 'c1' },
      'attendance_by_class_id_student_id_status',
      3,
    ],
    ["a class's per day", ['date', 'status'], { class_id: 'c1' }, 'attendance_by_class_id_date_status', 2],
    ["a class's in all", ['status'], { class_id: 'c1' }, 'attendance_by_class_id_status', 2],
    ["a day's in all", ['status'], { date: '2026-01-05' }, 'attendance_by_date_status', 1],
  ])('counts %s through its index, without a sort', async (_label, groupBy, eq, index, groups) => {
    const db = await store.getLocalDb()
    const { sql, values } = store.aggregateStatement('attendance', groupBy, { count: { count: true } }, eq)
    const plan = (await db.select<{ detail: string }>(`EXPLAIN QUERY PLAN ${sql}`, values)).map((step) => step.detail)
    expect(plan.join(' ')).toContain(`USING INDEX ${index}`)
    expect(plan.join(' ')).not.toContain('TEMP B-TREE')
    expect(await store.localAggregate('attendance', groupBy, { count: { count: true } }, eq)).toHaveLength(groups)
  })

  it('drops the indexes an older mirror kept that others now stand in for', async () => {
    const db = await store.getLocalDb()
    await db.execute("CREATE INDEX attendance_by_date ON attendance (json_extract(data, '$.date'))")
    service.close()
    store = await freshStore()
    const names = await (
      await store.getLocalDb()
    ).select<{ name: string }>("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'attendance'")
    expect(names.map((row) => row.name)).not.toContain('attendance_by_date')
    expect(names.map((row) => row.name)).toContain('attendance_by_date_status')
  })

  it('refuses a field or measure name that is not a plain identifier', async () => {
    await expect(store.localAggregate('payments', ['amount) --'], { n: { count: true } })).rejects.toThrow()
    await expect(store.localAggregate('payments', [], { 'x"': { count: true } })).rejects.toThrow()
    await expect(store.localAggregate('payments', [], { x: { sum: "amount'" } })).rejects.toThrow()
  })
})
