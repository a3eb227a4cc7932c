import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { bindLocalAccount, getLocalDb, localGet, localQuery, localUpsert, setSqlOpener } from '../store/local-store'
import { saveLocal, upsertLocal } from './record-roads'
import { tableQueryKey } from './table-hooks'
import type { TableQueryOptions } from './table-hooks'
import type { TableName } from '../schema/database'
import { createSqlServiceDouble } from '../testing/sql-service-double'

const folder = mkdtempSync(join(tmpdir(), 'talvo-roads-'))
const service = createSqlServiceDouble(folder)

beforeAll(() => {
  setSqlOpener(service.open)
  bindLocalAccount('roads-account')
})
afterEach(() => vi.unstubAllGlobals())
afterAll(() => {
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

const outbox = async () =>
  (await getLocalDb()).select<{
    table_name: string
    row_id: string
    op: string
    base_updated_at: string | null
    payload: string
  }>('SELECT table_name, row_id, op, base_updated_at, payload FROM outbox ORDER BY created_at')

describe('table query keys and roads', () => {
  const classEmbed = [{ key: 'classes', table: 'classes' as const, cardinality: 'one' as const, localKey: 'class_id' }]

  it.each<[string, boolean, TableName, TableQueryOptions, unknown[]]>([
    ['browser', false, 'terms', {}, ['terms', '*', null, [], 'remote']],
    [
      'desktop',
      true,
      'terms',
      { order: { column: 'start_date', ascending: false } },
      ['terms', '*', 'start_date', [], 'local'],
    ],
    [
      'empty filters drop out',
      true,
      'attendance',
      { eq: { class_id: 'c1', date: '2026-03-02', status: '', note: null } },
      [
        'attendance',
        '*',
        null,
        [
          ['class_id', 'c1'],
          ['date', '2026-03-02'],
        ],
        'local',
      ],
    ],
    [
      'embedded select without embeds',
      true,
      'marks',
      { select: '*, classes(name)' },
      ['marks', '*, classes(name)', null, [], 'remote'],
    ],
    [
      'embedded select with embeds',
      true,
      'marks',
      { select: '*, classes(name)', embeds: classEmbed },
      ['marks', '*, classes(name)', null, [], 'local'],
    ],
    [
      'empty embeds list counts',
      true,
      'marks',
      { select: '*, classes(name)', embeds: [] },
      ['marks', '*, classes(name)', null, [], 'local'],
    ],
    ['unrouted kind', true, 'guardian_links', {}, ['guardian_links', '*', null, [], 'remote']],
  ])('%s', (_label, desktop, kind, options, key) => {
    if (desktop) vi.stubGlobal('window', { __TALVO_BRIDGE__: {} })
    expect(tableQueryKey(kind, options)).toEqual(key)
  })
})

describe('local writes', () => {
  it('creates with a new id readable at once, and updates over the mirror copy with its version as base', async () => {
    const id = await saveLocal('terms', { values: { name: 'Term 1', is_current: true } })
    expect(id).toMatch(/^[0-9a-f-]{36}$/)
    expect(await localGet('terms', id)).toEqual({ id, name: 'Term 1', is_current: true })

    await localUpsert('terms', { id: 't2', name: 'Old', start_date: '2026-01-05', updated_at: 'v7' })
    await saveLocal('terms', { id: 't2', values: { name: 'New' } })
    expect(await localGet('terms', 't2')).toEqual({ id: 't2', name: 'New', start_date: '2026-01-05', updated_at: 'v7' })
    const entries = await outbox()
    expect(entries.map((e) => [e.row_id, e.op, e.base_updated_at])).toEqual([
      [id, 'insert', null],
      ['t2', 'update', 'v7'],
    ])
  })

  it('upserts attendance by its conflict columns: updates the match, inserts the rest', async () => {
    await localUpsert('attendance', {
      id: 'a1',
      student_id: 's1',
      class_id: 'c1',
      date: '2026-03-02',
      status: 'present',
      updated_at: 'v1',
    })
    await upsertLocal(
      'attendance',
      [
        { student_id: 's1', class_id: 'c1', date: '2026-03-02', status: 'late' },
        { student_id: 's2', class_id: 'c1', date: '2026-03-02', status: 'absent' },
      ],
      'student_id, class_id,date',
    )
    const rows = await localQuery('attendance', { eq: { class_id: 'c1' }, order: { column: 'student_id' } })
    expect(rows).toHaveLength(2)
    expect(rows[0]).toEqual({
      id: 'a1',
      student_id: 's1',
      class_id: 'c1',
      date: '2026-03-02',
      status: 'late',
      updated_at: 'v1',
    })
    expect(rows[1]?.status).toBe('absent')
    const entries = (await outbox()).filter((e) => e.table_name === 'attendance')
    expect(entries.map((e) => [e.op, e.base_updated_at])).toEqual([
      ['update', 'v1'],
      ['insert', null],
    ])
    // The update carries only what it changes, never the copy's other fields.
    expect(JSON.parse(entries[0]?.payload ?? '')).toEqual({ id: 'a1', status: 'late' })
  })
})
