import type { SupabaseClient } from '@supabase/supabase-js'
import { backendClient } from '../core/backend/backend-client'
import { getLocalDb, inTransaction } from './local-store'
import type { Statement } from './local-store'
import { MIRRORED_TABLES, assertMirroredTable } from './mirror-schema'
import type { MirroredTable } from './mirror-schema'
import type { DataRecord } from './mirror-query'
import { readPage } from './record-calls'
import type { SqlDatabase } from './sql'

export const PULL_PAGE_SIZE = 1000

/** Rows changed this long before the newest change seen are asked for again: clocks and transactions overlap. */
export const CHANGE_MARGIN_MS = 5 * 60_000

/** The backend keeps its deletion feed 30 days; a mirror last synced longer ago than this reconciles ids. */
export const FEED_COVERS_MS = 7 * 24 * 3600_000

/** The backend's feed of deleted records (table_name, row_id; updated_at is the time of deletion). */
export const DELETION_FEED = 'deleted_records'

/** Told after each kind; `rows` counts the rows this run has written so far. */
export type PullObserver = (kind: MirroredTable, done: number, total: number, rows?: number) => void

interface KindState {
  /** The newest `updated_at` the mirror is known to hold every change up to; null before any row. */
  newest: string | null
}

/** Where the first full pull of a kind stopped, so an interrupted one resumes there. */
interface PullCursor {
  kind: MirroredTable
  afterId: string
  newest: string | null
  startedAt: number
}

/** What the mirror knows of its last runs, kept in sync_meta under `pull_state`. */
interface PullState {
  schoolId: string
  kinds: Partial<Record<MirroredTable, KindState>>
  cursor: PullCursor | null
  feedNewest: string | null
  /** Client time at which the last complete run started (the first run, until one completes). */
  lastRunAt: number | null
}

function scopeOf(kind: string, schoolId: string) {
  return { column: kind === 'schools' ? 'id' : 'school_id', value: schoolId }
}

function newer(a: string | null, b: unknown): string | null {
  if (typeof b !== 'string' || b === '') return a
  return a === null || b > a ? b : a
}

/** The newest version seen, less the time the walk took: rows it passed may have changed since. */
function settledMark(newest: string | null, startedAt: number): string | null {
  if (newest === null) return null
  const time = Date.parse(newest)
  return Number.isNaN(time) ? null : new Date(time - (Date.now() - startedAt)).toISOString()
}

function sinceOf(newest: string | null): string | null {
  if (newest === null) return null
  const time = Date.parse(newest)
  return Number.isNaN(time) ? null : new Date(time - CHANGE_MARGIN_MS).toISOString()
}

async function readState(db: SqlDatabase, schoolId: string): Promise<PullState> {
  const [row] = await db.select<{ value: string | null }>("SELECT value FROM sync_meta WHERE key = 'pull_state'")
  const fresh: PullState = { schoolId, kinds: {}, cursor: null, feedNewest: null, lastRunAt: null }
  if (!row?.value) return fresh
  try {
    const state = JSON.parse(row.value) as PullState
    return state.schoolId === schoolId ? state : fresh
  } catch {
    return fresh
  }
}

function stateStatement(state: PullState): Statement {
  return {
    sql: "INSERT OR REPLACE INTO sync_meta (key, value) VALUES ('pull_state', ?)",
    values: [JSON.stringify(state)],
  }
}

const HELD = (kind: MirroredTable) => `(SELECT row_id FROM outbox WHERE table_name = '${kind}')`

/** Writes a page of rows in one statement; rows a pending change holds keep the local change. */
function upsertPage(kind: MirroredTable, rows: DataRecord[]): Statement {
  return {
    sql:
      `INSERT OR REPLACE INTO ${kind} (id, data) SELECT json_extract(value, '$.id'), value FROM json_each(?) ` +
      `WHERE json_extract(value, '$.id') NOT IN ${HELD(kind)}`,
    values: [rows],
  }
}

/**
 * Removes the mirror rows of an id range that the backend did not return for it (records deleted
 * elsewhere), unless a pending change holds them. `upTo` null leaves the range open at the top.
 */
function dropVanished(kind: MirroredTable, afterId: string, upTo: string | null, ids: string[]): Statement {
  return {
    sql:
      `DELETE FROM ${kind} WHERE id > ?${upTo === null ? '' : ' AND id <= ?'} ` +
      `AND id NOT IN (SELECT value FROM json_each(?)) AND id NOT IN ${HELD(kind)}`,
    values: upTo === null ? [afterId, ids] : [afterId, upTo, ids],
  }
}

interface Walk {
  db: SqlDatabase
  client: SupabaseClient
  schoolId: string
  state: PullState
  /** Whether the backend shows the school its own record: only then may rows be removed. */
  mayRemove: boolean
  rows: number
  onPage: () => void
}

async function fetchPage(
  walk: Walk,
  kind: string,
  afterId: string | null,
  options: Parameters<typeof readPage>[5] & { size?: number } = {},
): Promise<DataRecord[]> {
  try {
    const { size = PULL_PAGE_SIZE, ...rest } = options
    return await readPage(walk.client, kind, scopeOf(kind, walk.schoolId), afterId, size, rest)
  } catch (error) {
    throw new Error(`Sync failed on ${kind}: ${error instanceof Error ? error.message : String(error)}`, { cause: error })
  }
}

/** A read started ahead of its use; its failure surfaces where it is awaited, or not at all when
 * an earlier step failed first. */
function early<T>(reading: Promise<T>): Promise<T> {
  reading.catch(() => undefined)
  return reading
}

/**
 * Walks every row (or only every id) of a kind by keyset pages, writing each page, the removals
 * in its id range and the resume cursor in one transaction, in page order.
 */
async function walkKind(walk: Walk, kind: MirroredTable, idsOnly: boolean): Promise<void> {
  const { state } = walk
  const resumed = !idsOnly && state.cursor?.kind === kind ? state.cursor : null
  const cursor: PullCursor = resumed ?? { kind, afterId: '', newest: null, startedAt: Date.now() }
  const read = (afterId: string | null) => early(fetchPage(walk, kind, afterId, idsOnly ? { columns: 'id' } : {}))
  let next = read(cursor.afterId || null)
  for (;;) {
    const page = await next
    const ids = page.map((row) => String(row.id))
    const last = page.length < PULL_PAGE_SIZE ? null : (ids.at(-1) as string)
    // The next page is read while this one is written: the key of the next is known already.
    if (last !== null) next = read(last)
    const statements: Statement[] = []
    if (!idsOnly && page.length > 0) statements.push(upsertPage(kind, page))
    if (walk.mayRemove) statements.push(dropVanished(kind, cursor.afterId, last, ids))
    if (!idsOnly) {
      for (const row of page) cursor.newest = newer(cursor.newest, row.updated_at)
      if (last === null) {
        state.kinds[kind] = { newest: settledMark(cursor.newest, cursor.startedAt) }
        state.cursor = null
      } else state.cursor = { ...cursor, afterId: last }
      statements.push(stateStatement(state))
    }
    if (statements.length > 0) await inTransaction(walk.db, statements)
    walk.rows += idsOnly ? 0 : page.length
    walk.onPage()
    if (last === null) return
    cursor.afterId = last
  }
}

// Ids per request when fetching changed rows by id: keeps the request line short.
const IDS_PER_REQUEST = 100

// Versions per request: an id and a time are small, so a recent bulk change is checked in few calls.
const VERSION_PAGE_SIZE = 10_000

/**
 * Brings the rows of a kind changed since the last run: first only the ids and versions of the
 * changed rows, then the whole rows of those the mirror does not hold in that version, so rows
 * seen again inside the margin are not written again.
 */
async function pullChanges(walk: Walk, kind: MirroredTable, known: KindState): Promise<void> {
  const startedAt = Date.now()
  const since = sinceOf(known.newest)
  let newest = known.newest
  const read = (afterId: string | null) =>
    early(fetchPage(walk, kind, afterId, { changedSince: since, columns: 'id,updated_at', size: VERSION_PAGE_SIZE }))
  let next = read(null)
  for (;;) {
    const versions = await next
    if (versions.length === VERSION_PAGE_SIZE) next = read(String(versions.at(-1)?.id))
    for (const row of versions) newest = newer(newest, row.updated_at)
    const stale = await walk.db.select<{ id: string }>(
      `SELECT json_extract(value, '$.id') AS id FROM json_each(?) WHERE NOT EXISTS (SELECT 1 FROM ${kind} ` +
        `WHERE ${kind}.id = json_extract(value, '$.id') ` +
        `AND json_extract(${kind}.data, '$.updated_at') IS json_extract(value, '$.updated_at'))`,
      [versions],
    )
    for (let start = 0; start < stale.length; start += IDS_PER_REQUEST) {
      const ids = stale.slice(start, start + IDS_PER_REQUEST).map((row) => row.id)
      const rows = await fetchPage(walk, kind, null, { ids })
      if (rows.length > 0) await inTransaction(walk.db, [upsertPage(kind, rows)])
      walk.rows += rows.length
      walk.onPage()
    }
    if (versions.length < VERSION_PAGE_SIZE) {
      walk.state.kinds[kind] = { newest: newest === known.newest ? newest : settledMark(newest, startedAt) }
      await inTransaction(walk.db, [stateStatement(walk.state)])
      return
    }
  }
}

/**
 * Applies the backend's deletion feed since the last run. A tombstone removes a mirror row only
 * while the row is no newer than the deletion (a record inserted again keeps its new copy) and no
 * pending change holds it.
 */
async function applyDeletionFeed(walk: Walk): Promise<void> {
  const since = sinceOf(walk.state.feedNewest)
  let newest = walk.state.feedNewest
  for (let afterId: string | null = null; ; ) {
    const page = await fetchPage(walk, DELETION_FEED, afterId, { changedSince: since })
    const byKind = new Map<MirroredTable, DataRecord[]>()
    for (const tombstone of page) {
      newest = newer(newest, tombstone.updated_at)
      const kind = String(tombstone.table_name)
      if (!(MIRRORED_TABLES as readonly string[]).includes(kind)) continue
      assertMirroredTable(kind)
      byKind.set(kind, [...(byKind.get(kind) ?? []), { id: tombstone.row_id, at: tombstone.updated_at }])
    }
    const statements: Statement[] = [...byKind].map(([kind, tombstones]) => ({
      sql:
        `DELETE FROM ${kind} WHERE id IN (SELECT json_extract(value, '$.id') FROM json_each(?)) ` +
        `AND id NOT IN ${HELD(kind)} AND coalesce(json_extract(data, '$.updated_at'), '') <= ` +
        `(SELECT max(json_extract(t.value, '$.at')) FROM json_each(?) t WHERE json_extract(t.value, '$.id') = ${kind}.id)`,
      values: [tombstones, tombstones],
    }))
    const done = page.length < PULL_PAGE_SIZE
    if (done) {
      walk.state.feedNewest = newest
      statements.push(stateStatement(walk.state))
    }
    await inTransaction(walk.db, statements)
    if (done) return
    afterId = String(page.at(-1)?.id)
  }
}

/**
 * Brings the mirror in step with what the backend gives the account for the school. The first
 * run walks every kind in full (resuming where an interrupted one stopped); later runs ask each
 * kind only for rows changed since, and learn deletions from the backend's deletion feed, with a
 * reconcile of every kind's ids when the feed may no longer reach back to the last run.
 */
export async function pullAll(
  schoolId: string,
  observer?: PullObserver,
  client: SupabaseClient = backendClient,
): Promise<void> {
  const db = await getLocalDb()
  const state = await readState(db, schoolId)
  const runStartedAt = Date.now()
  const walk: Walk = { db, client, schoolId, state, mayRemove: true, rows: 0, onPage: () => {} }
  // A backend that does not show the school its own record (no session, say) answers every kind
  // with nothing; that emptiness must not clear the mirror.
  const [school] = await fetchPage(walk, 'schools', null, { columns: 'id' })
  walk.mayRemove = school !== undefined
  // From the first run on, the deletion feed must reach back to the start of the last complete run.
  state.lastRunAt ??= runStartedAt
  const incremental = MIRRORED_TABLES.some((kind) => state.kinds[kind])
  const reconcile = incremental && runStartedAt - state.lastRunAt > FEED_COVERS_MS
  if (incremental && walk.mayRemove) await applyDeletionFeed(walk)

  let done = 0
  for (const kind of MIRRORED_TABLES) {
    walk.onPage = () => observer?.(kind, done, MIRRORED_TABLES.length, walk.rows)
    const known = state.kinds[kind]
    if (!known) await walkKind(walk, kind, false)
    else {
      await pullChanges(walk, kind, known)
      if (reconcile && walk.mayRemove) await walkKind(walk, kind, true)
    }
    done += 1
    observer?.(kind, done, MIRRORED_TABLES.length, walk.rows)
  }
  state.lastRunAt = runStartedAt
  await inTransaction(db, [
    stateStatement(state),
    {
      sql: "INSERT OR REPLACE INTO sync_meta (key, value) VALUES ('last_full_sync', ?)",
      values: [new Date().toISOString()],
    },
  ])
}
