import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createClient } from '@supabase/supabase-js'
import type { SupabaseClient } from '@supabase/supabase-js'
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { bindLocalAccount, getLocalDb, localGet, localQuery, localUpsert, setSqlOpener } from '../store/local-store'
import { enqueueWrite, pushOutbox } from './outbox'
import { FEED_COVERS_MS, pullAll } from './pull'
import { MIRRORED_TABLES, tableIndexes } from '../store/mirror-schema'
import { createSqlServiceDouble } from '../testing/sql-service-double'
import { startTableServer } from '../testing/table-server'
import type { Row, TableServer } from '../testing/table-server'

const SCHOOL = 'school-1'
const folder = mkdtempSync(join(tmpdir(), 'talvo-sync-'))
const service = createSqlServiceDouble(folder)
let backend: TableServer
let client: SupabaseClient
let accountNumber = 0

beforeAll(async () => {
  setSqlOpener(service.open)
  backend = await startTableServer()
})

beforeEach(async () => {
  // A fresh account per test gives a fresh, empty store.
  accountNumber += 1
  bindLocalAccount(`account-${accountNumber}`)
  backend.tables.clear()
  backend.requests.length = 0
  backend.refuse = null
  await backend.start()
  client = createClient(backend.url, 'test-key', { auth: { persistSession: false, autoRefreshToken: false } })
})

afterAll(async () => {
  await backend.stop()
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

async function outbox() {
  const db = await getLocalDb()
  return db.select<{
    row_id: string
    op: string
    attempts: number
    last_error: string | null
    base_updated_at: string | null
  }>('SELECT row_id, op, attempts, last_error, base_updated_at FROM outbox ORDER BY created_at')
}

async function conflicts() {
  const db = await getLocalDb()
  const rows = await db.select<{ row_id: string; local_payload: string; server_payload: string; resolved_at: null }>(
    'SELECT row_id, local_payload, server_payload, resolved_at FROM conflict_log',
  )
  return rows.map((row) => ({ ...row, local: JSON.parse(row.local_payload), server: JSON.parse(row.server_payload) }))
}

/** An offline edit as the table hooks make it: the mirror copy with the values over it. */
async function editOffline(table: 'classes' | 'students', id: string, values: Record<string, unknown>) {
  const copy = (await localGet(table, id)) ?? { id }
  await enqueueWrite(table, 'update', id, { ...copy, ...values, id }, (copy.updated_at as string) ?? null)
}

const writes = () => backend.requests.filter((r) => r.method !== 'GET').map((r) => `${r.method} ${r.table}`)

describe('pushOutbox', () => {
  it('makes no backend call for an empty outbox', async () => {
    expect(await pushOutbox(client)).toEqual({ pushed: 0, conflicts: 0, failed: 0 })
    expect(backend.requests).toEqual([])
  })

  it('sends entries oldest first, checking versions only for updates with a base', async () => {
    backend.seed('classes', [{ id: 'c2', name: 'Old', school_id: SCHOOL }])
    await enqueueWrite('students', 'insert', 's1', { id: 's1', first_name: 'Ana', school_id: SCHOOL }, null)
    await enqueueWrite('classes', 'update', 'c2', { id: 'c2', name: 'New', school_id: SCHOOL }, null)
    await enqueueWrite('teachers', 'delete', 'gone', null, null)

    expect(await pushOutbox(client)).toEqual({ pushed: 3, conflicts: 0, failed: 0 })
    expect(backend.requests.map((r) => `${r.method} ${r.table}`)).toEqual([
      'POST students',
      'PATCH classes',
      'DELETE teachers',
    ])
    expect(await outbox()).toEqual([])
    // The stored rows, with the backend's version, replace the mirror copies.
    expect(await localGet('students', 's1')).toEqual(backend.row('students', 's1'))
    expect((await localGet('classes', 'c2'))?.updated_at).toBe(backend.row('classes', 'c2')?.updated_at)
  })

  it('sends an update whose base is current and logs one whose base was replaced', async () => {
    backend.seed('classes', [
      { id: 'c1', name: 'A', room: '1', school_id: SCHOOL },
      { id: 'c2', name: 'B', room: '2', school_id: SCHOOL },
    ])
    await pullAll(SCHOOL, undefined, client)
    const bases = { c1: backend.row('classes', 'c1')?.updated_at, c2: backend.row('classes', 'c2')?.updated_at }
    await editOffline('classes', 'c1', { room: '10' })
    await editOffline('classes', 'c2', { room: '20' })
    const elsewhere = backend.touch('classes', 'c2', { room: '22' })

    expect(await pushOutbox(client)).toEqual({ pushed: 1, conflicts: 1, failed: 0 })
    expect(backend.row('classes', 'c1')?.room).toBe('10')
    expect(backend.row('classes', 'c2')).toEqual(elsewhere)
    // Each update is one request, conditional on the version it was based on; nothing else writes.
    expect(writes()).toEqual(['PATCH classes', 'PATCH classes'])
    expect(backend.requests.filter((r) => r.method === 'PATCH').map((r) => r.query.get('updated_at'))).toEqual([
      `eq.${bases.c1}`,
      `eq.${bases.c2}`,
    ])
    const [conflict] = await conflicts()
    expect(conflict?.row_id).toBe('c2')
    expect(conflict?.local.room).toBe('20')
    expect(conflict?.server).toEqual(elsewhere)
    expect(conflict?.resolved_at).toBeNull()
    expect(await outbox()).toEqual([])
  })

  it('counts refusals, gives up at the fifth and still sends later entries of the same record', async () => {
    backend.seed('classes', [{ id: 'c1', name: 'A', school_id: SCHOOL }])
    await enqueueWrite('students', 'insert', 'dup', { id: 'dup', first_name: 'X' }, null)
    await enqueueWrite('classes', 'update', 'c1', { id: 'c1', name: 'B' }, null)
    await enqueueWrite('classes', 'update', 'c1', { id: 'c1', name: 'C' }, null)
    backend.refuse = (request, body) =>
      request.method === 'POST' || (body as Row | null)?.name === 'B' ? 'duplicate name' : null

    expect(await pushOutbox(client)).toEqual({ pushed: 1, conflicts: 0, failed: 2 })
    expect(backend.row('classes', 'c1')?.name).toBe('C')
    expect(await outbox()).toMatchObject([
      { row_id: 'dup', attempts: 1, last_error: 'duplicate name' },
      { row_id: 'c1', attempts: 1, last_error: 'duplicate name' },
    ])
    for (let run = 2; run <= 4; run += 1) expect((await pushOutbox(client)).failed).toBe(2)
    expect(await pushOutbox(client)).toEqual({ pushed: 0, conflicts: 2, failed: 0 })
    expect(await outbox()).toEqual([])
    const given = await conflicts()
    expect(given.map((c) => c.server)).toEqual([
      { __push_failed__: true, op: 'insert', error: 'duplicate name' },
      { __push_failed__: true, op: 'update', error: 'duplicate name' },
    ])
    expect(given[0]?.local).toEqual({ id: 'dup', first_name: 'X' })
  })

  it('fails an update of a record deleted on the backend and deletes missing records quietly', async () => {
    await enqueueWrite('classes', 'update', 'vanished', { id: 'vanished', name: 'A', updated_at: 'v1' }, 'v1')
    await enqueueWrite('classes', 'delete', 'vanished', null, null)
    expect(await pushOutbox(client)).toEqual({ pushed: 1, conflicts: 0, failed: 1 })
    expect((await outbox())[0]?.last_error).toBe('No classes record with id vanished was updated')
  })

  it('does not count attempts that got no reply, and sends everything once the backend is back', async () => {
    await enqueueWrite('students', 'insert', 's1', { id: 's1', first_name: 'A' }, null)
    await enqueueWrite('students', 'insert', 's2', { id: 's2', first_name: 'B' }, null)
    await backend.stop()
    for (let run = 1; run <= 6; run += 1)
      expect(await pushOutbox(client)).toEqual({ pushed: 0, conflicts: 0, failed: 2 })
    const waiting = await outbox()
    expect(waiting.map((entry) => entry.attempts)).toEqual([0, 0])
    expect(waiting[0]?.last_error).toMatch(/fetch failed/)

    await backend.start()
    expect(await pushOutbox(client)).toEqual({ pushed: 2, conflicts: 0, failed: 0 })
    expect(backend.row('students', 's2')?.first_name).toBe('B')
    expect(await conflicts()).toEqual([])
  })

  it('counts an entry already sent before a killed push as pushed, never as a conflict', async () => {
    backend.seed('classes', [{ id: 'c1', name: 'A', room: '1', school_id: SCHOOL }])
    await pullAll(SCHOOL, undefined, client)
    await enqueueWrite('students', 'insert', 's1', { id: 's1', first_name: 'Ana', school_id: SCHOOL }, null)
    await editOffline('classes', 'c1', { room: '2', starts_at: '2026-03-01T08:00:00Z' })
    const db = await getLocalDb()
    const queued = await db.select<Record<string, string | number | null>>('SELECT * FROM outbox')
    expect(await pushOutbox(client)).toEqual({ pushed: 2, conflicts: 0, failed: 0 })
    // The process died before the outbox deletes committed: the entries are there again.
    for (const entry of queued) {
      await db.execute(
        'INSERT INTO outbox (id, table_name, row_id, op, payload, base_updated_at, created_at, attempts) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
        [
          entry.id,
          entry.table_name,
          entry.row_id,
          entry.op,
          entry.payload,
          entry.base_updated_at,
          entry.created_at,
          entry.attempts,
        ] as (string | number | null)[],
      )
    }
    expect(await pushOutbox(client)).toEqual({ pushed: 2, conflicts: 0, failed: 0 })
    expect(await outbox()).toEqual([])
    expect(await conflicts()).toEqual([])
    expect(backend.row('classes', 'c1')?.room).toBe('2')
    expect(await localGet('students', 's1')).toEqual(backend.row('students', 's1'))
  })

  it('writes a local change and its outbox entry together or not at all', async () => {
    await enqueueWrite('students', 'insert', 's1', { id: 's1' }, null)
    const db = await getLocalDb()
    const [taken] = await db.select<{ id: `${string}-${string}-${string}-${string}-${string}` }>(
      'SELECT id FROM outbox',
    )
    // The outbox row cannot be written (its id is taken): the mirror change must not stay either.
    const uuid = vi.spyOn(crypto, 'randomUUID').mockReturnValue(taken?.id ?? 'a-b-c-d-e')
    try {
      await expect(enqueueWrite('students', 'insert', 's2', { id: 's2' }, null)).rejects.toMatch(/UNIQUE/)
    } finally {
      uuid.mockRestore()
    }
    expect(await localGet('students', 's2')).toBeNull()
    expect(await outbox()).toHaveLength(1)
  })

  it('rebases later edits of a pushed record so two offline edits never conflict', async () => {
    backend.seed('classes', [{ id: 'c1', name: 'A', room: '1', school_id: SCHOOL }])
    await pullAll(SCHOOL, undefined, client)
    await editOffline('classes', 'c1', { name: 'B' })
    await editOffline('classes', 'c1', { room: '2' })
    await editOffline('classes', 'c1', { room: '3' })
    // The third edit is refused once; it must keep the rebased version for the next run.
    let refusals = 1
    backend.refuse = (request, body) =>
      request.method === 'PATCH' && (body as Row).room === '3' && refusals-- > 0 ? 'try later' : null

    expect(await pushOutbox(client)).toEqual({ pushed: 2, conflicts: 0, failed: 1 })
    const [left] = await outbox()
    expect(left?.base_updated_at).toBe(backend.row('classes', 'c1')?.updated_at)
    expect(await pushOutbox(client)).toEqual({ pushed: 1, conflicts: 0, failed: 0 })
    expect(backend.row('classes', 'c1')).toMatchObject({ name: 'B', room: '3' })
    expect(await conflicts()).toEqual([])
  })
})

describe('pullAll', () => {
  const students = (count: number, prefix = 's') =>
    Array.from({ length: count }, (_, i) => ({ id: `${prefix}${i}`, school_id: SCHOOL, last_name: `L${i}` }))

  it('pages 1,000 rows at a time, scopes by school and records the pull', async () => {
    backend.seed('schools', [
      { id: SCHOOL, name: 'Lumen' },
      { id: 'other', name: 'Other' },
    ])
    backend.seed('students', [...students(2500), { id: 'foreign', school_id: 'other' }])
    backend.seed('teachers', students(1000, 't'))
    const seen: string[] = []
    await pullAll(SCHOOL, (kind, done, total) => seen.push(`${kind} ${done}/${total}`), client)

    const pages = (table: string) =>
      backend.requests
        .filter((r) => r.table === table && r.query.get('order') === 'id.asc')
        .map((r) => [r.query.get('id'), r.query.get('order'), r.query.get('limit')])
    const ids = [...Array(2500).keys()].map((i) => `s${i}`).sort()
    expect(pages('students')).toEqual([
      [null, 'id.asc', '1000'],
      [`gt.${ids[999]}`, 'id.asc', '1000'],
      [`gt.${ids[1999]}`, 'id.asc', '1000'],
    ])
    expect(pages('teachers')).toHaveLength(2)
    expect(backend.requests.find((r) => r.table === 'schools')?.query.get('id')).toBe(`eq.${SCHOOL}`)
    expect(backend.requests.find((r) => r.table === 'students')?.query.get('school_id')).toBe(`eq.${SCHOOL}`)
    expect(await localQuery('students')).toHaveLength(2500)
    expect(await localGet('schools', 'other')).toBeNull()
    expect(seen).toContain('schools 1/26')
    expect(seen.at(-1)).toBe('report_remarks 26/26')
    const db = await getLocalDb()
    const [meta] = await db.select<{ value: string }>("SELECT value FROM sync_meta WHERE key = 'last_full_sync'")
    expect(meta?.value).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/)
  }, 60_000)

  it('removes rows the backend no longer returns, unless a pending change holds them', async () => {
    backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
    backend.seed('students', students(3))
    await pullAll(SCHOOL, undefined, client)
    backend.remove('students', 's0')
    backend.remove('students', 's1')
    await editOffline('students', 's1', { last_name: 'Kept' })
    await enqueueWrite('students', 'insert', 'new', { id: 'new', school_id: SCHOOL }, null)
    backend.refuse = (request) => (['GET', 'HEAD'].includes(request.method) ? null : 'not now')
    await pushOutbox(client)
    await pullAll(SCHOOL, undefined, client)
    expect((await localQuery('students')).map((row) => row.id).sort()).toEqual(['new', 's1', 's2'])
  })

  it('removes nothing when the backend does not show the school its own record', async () => {
    backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
    backend.seed('students', students(2))
    await pullAll(SCHOOL, undefined, client)
    backend.tables.clear()
    await pullAll(SCHOOL, undefined, client)
    expect(await localQuery('students')).toHaveLength(2)
    expect(await localGet('schools', SCHOOL)).not.toBeNull()
  })

  it('stops at the first failing kind with its name and keeps what was written', async () => {
    backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
    backend.refuse = (request) => (request.table === 'profiles' ? 'permission denied for table profiles' : null)
    await expect(pullAll(SCHOOL, undefined, client)).rejects.toThrow(
      'Sync failed on profiles: permission denied for table profiles',
    )
    expect(await localGet('schools', SCHOOL)).toMatchObject({ name: 'Lumen' })
    const db = await getLocalDb()
    expect(await db.select("SELECT * FROM sync_meta WHERE key = 'last_full_sync'")).toEqual([])
  })

  it('pages by id, so a row deleted between two pages shifts no other row out', async () => {
    backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
    backend.seed('students', students(2500))
    const firstPageRow = [...Array(2500).keys()].map((i) => `s${i}`).sort()[10] as string
    backend.refuse = (request) => {
      if (request.table === 'students' && request.query.get('id')?.startsWith('gt.'))
        backend.remove('students', firstPageRow)
      return null
    }
    await pullAll(SCHOOL, undefined, client)
    backend.refuse = null
    expect(await localQuery('students')).toHaveLength(2500)
    // The next run learns the deletion from the backend's feed.
    await pullAll(SCHOOL, undefined, client)
    expect(await localQuery('students')).toHaveLength(2499)
    expect(await localGet('students', firstPageRow)).toBeNull()
  })

  it("builds a first walk's indexes one call each", async () => {
    backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
    backend.seed('students', students(10))
    const writes: string[] = []
    setSqlOpener(async (url) => {
      const db = await service.open(url)
      return {
        select: (query, values) => db.select(query, values),
        execute: (query, values) => (writes.push(query), db.execute(query, values)),
      }
    })
    try {
      await pullAll(SCHOOL, undefined, client)
    } finally {
      setSqlOpener(service.open)
    }
    // Each call holds the mirror's write lock, so a page's own save waits for one index at most.
    const building = writes.filter((query) => query.includes('CREATE INDEX') && !query.includes('CREATE TABLE'))
    expect(building.every((query) => query.match(/CREATE INDEX/g)?.length === 1)).toBe(true)
    expect(building).toHaveLength(MIRRORED_TABLES.flatMap(tableIndexes).length)
    expect(await localQuery('students')).toHaveLength(10)
  })

  it('resumes an interrupted first pull where it stopped', async () => {
    backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
    backend.seed('students', students(2500))
    let studentPages = 0
    backend.refuse = (request) =>
      request.table === 'students' && request.query.get('order') === 'id.asc' && ++studentPages === 3
        ? 'connection reset'
        : null
    await expect(pullAll(SCHOOL, undefined, client)).rejects.toThrow('Sync failed on students: connection reset')
    expect(await localQuery('students')).toHaveLength(2000)

    backend.refuse = null
    backend.requests.length = 0
    await pullAll(SCHOOL, undefined, client)
    const studentRequests = backend.requests.filter((r) => r.table === 'students')
    expect(studentRequests).toHaveLength(1)
    expect(studentRequests[0]?.query.get('id')).toMatch(/^gt\./)
    expect(await localQuery('students')).toHaveLength(2500)
    expect(backend.requests.filter((r) => r.table === 'profiles' && r.query.get('order') === 'id.asc')).toHaveLength(1)
    // A first walk writes without a kind's expression indexes; the finished one has them all back.
    const db = await getLocalDb()
    const indexes = await db.select<{ name: string }>(
      "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%_by_%' AND tbl_name <> 'outbox'",
    )
    expect(indexes.map((index) => index.name).sort()).toEqual(
      MIRRORED_TABLES.flatMap((table) => tableIndexes(table).map((index) => index.name)).sort(),
    )
  })

  it('brings only changed and deleted rows across every kind, keeping pending changes', async () => {
    backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
    const kinds = MIRRORED_TABLES.filter((kind) => kind !== 'schools')
    for (const kind of kinds) {
      backend.seed(
        kind,
        ['a', 'b', 'c', 'd'].map((n) => ({ id: `${kind}-${n}`, school_id: SCHOOL, note: n })),
      )
    }
    await pullAll(SCHOOL, undefined, client)
    for (const kind of kinds) {
      backend.touch(kind, `${kind}-a`, { note: 'changed' })
      backend.remove(kind, `${kind}-b`)
      backend.remove(kind, `${kind}-c`)
      backend.seed(kind, [{ id: `${kind}-new`, school_id: SCHOOL, note: 'new' }])
    }
    // A record deleted on the backend while its offline edit waits stays, with the edit.
    await enqueueWrite('students', 'update', 'students-c', { id: 'students-c', school_id: SCHOOL, note: 'mine' }, 'x')
    backend.touch('schools', SCHOOL, { name: 'Lumen Academy' })
    backend.requests.length = 0

    await pullAll(SCHOOL, undefined, client)
    for (const kind of kinds) {
      const expected = [`${kind}-a`, `${kind}-d`, `${kind}-new`, ...(kind === 'students' ? ['students-c'] : [])]
      const rows = await localQuery(kind)
      expect(rows.map((row) => row.id).sort(), kind).toEqual(expected.sort())
      expect(rows.find((row) => row.id === `${kind}-a`)?.note, kind).toBe('changed')
    }
    expect((await localGet('students', 'students-c'))?.note).toBe('mine')
    expect((await localGet('schools', SCHOOL))?.name).toBe('Lumen Academy')
    // Only changed rows came whole: by id, after a read of versions since the last run.
    const whole = backend.requests.filter((r) => r.table === 'classes' && r.query.get('select') === '*')
    expect(whole.map((r) => r.query.get('id'))).toEqual(['in.(classes-a,classes-new)'])
    const versions = backend.requests.find((r) => r.table === 'classes' && r.query.get('select') === 'id,updated_at')
    expect(versions?.query.get('updated_at')).toMatch(/^gte\./)
  })

  it("marks each kind by the backend's newest version, whatever this device's clock, so no change made during a walk is missed", async () => {
    backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
    backend.seed('students', students(2500))
    const firstPageRow = [...Array(2500).keys()].map((i) => `s${i}`).sort()[10] as string
    let touched = false
    backend.refuse = (request) => {
      if (!touched && request.table === 'students' && request.query.get('id')?.startsWith('gt.')) {
        touched = true
        backend.touch('students', firstPageRow, { last_name: 'Changed during the walk' })
      }
      return null
    }
    vi.useFakeTimers({ toFake: ['Date'] })
    try {
      // A device clock a day ahead of the backend's must not move the mark past the change.
      vi.setSystemTime(Date.now() + 24 * 3600_000)
      await pullAll(SCHOOL, undefined, client)
    } finally {
      vi.useRealTimers()
    }
    backend.refuse = null
    await pullAll(SCHOOL, undefined, client)
    expect((await localGet('students', firstPageRow))?.last_name).toBe('Changed during the walk')

    // Nothing changed since: the next run reads versions near the mark only and no whole row.
    backend.requests.length = 0
    await pullAll(SCHOOL, undefined, client)
    const students_ = backend.requests.filter((r) => r.table === 'students')
    expect(students_.filter((r) => r.query.get('select') === '*')).toEqual([])
    expect(students_.map((r) => r.query.get('select'))).toEqual(['updated_at', 'id,updated_at'])
  })

  it('reconciles ids when the deletion feed cannot reach back to the last run', async () => {
    backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
    backend.seed('students', students(3))
    await pullAll(SCHOOL, undefined, client)
    backend.remove('students', 's0')
    backend.tables.get('deleted_records')?.clear()
    await enqueueWrite('students', 'insert', 'pending', { id: 'pending', school_id: SCHOOL }, null)
    vi.useFakeTimers({ toFake: ['Date'] })
    try {
      vi.setSystemTime(Date.now() + FEED_COVERS_MS + 60_000)
      await pullAll(SCHOOL, undefined, client)
    } finally {
      vi.useRealTimers()
    }
    expect((await localQuery('students')).map((row) => row.id).sort()).toEqual(['pending', 's1', 's2'])
  })

  it("walks every kind again when what decides the account's readable rows has changed", async () => {
    backend.readScope = 'classes a'
    backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
    backend.seed('students', students(3))
    await pullAll(SCHOOL, undefined, client)
    // Rows the account could not read before, with old versions, and one it may no longer read.
    backend.seed('students', [{ id: 'newly-readable', school_id: SCHOOL, updated_at: '2001-01-01T00:00:00.000Z' }])
    backend.tables.get('students')?.delete('s0')
    await pullAll(SCHOOL, undefined, client)
    expect((await localQuery('students')).map((row) => row.id).sort()).toEqual(['s0', 's1', 's2'])

    backend.readScope = 'classes a, b'
    await pullAll(SCHOOL, undefined, client)
    expect((await localQuery('students')).map((row) => row.id).sort()).toEqual(['newly-readable', 's1', 's2'])
    backend.readScope = null
  })
})

describe('accounts', () => {
  it("leaves another account's pending changes and mirror alone until it signs in again", async () => {
    await localUpsert('students', { id: 'a-only', school_id: SCHOOL })
    await enqueueWrite('students', 'insert', 'a1', { id: 'a1', first_name: 'From A' }, null)
    const accountA = `account-${accountNumber}`

    bindLocalAccount('account-other')
    expect(await pushOutbox(client)).toEqual({ pushed: 0, conflicts: 0, failed: 0 })
    await pullAll(SCHOOL, undefined, client)
    expect(backend.row('students', 'a1')).toBeUndefined()

    bindLocalAccount(accountA)
    expect(await localGet('students', 'a-only')).not.toBeNull()
    expect(await pushOutbox(client)).toEqual({ pushed: 1, conflicts: 0, failed: 0 })
    expect(backend.row('students', 'a1')?.first_name).toBe('From A')
  })
})
