import type { SupabaseClient } from '@supabase/supabase-js'
import { backendClient } from '../../core/backend/backend-client'
import { getLocalDb, inTransaction, localAccount } from '../store/local-store'
import type { Statement } from '../store/local-store'
import { MIRRORED_TABLES, assertMirroredTable, tableIndexes } from '../store/mirror-schema'
import type { MirroredTable } from '../store/mirror-schema'
import type { DataRecord } from '../store/mirror-query'
import { pendingOverlays } from './outbox'
import { countRows, readNewestVersion, readPage } from './record-calls'
import type { SqlDatabase } from '../store/sql'

export const PULL_PAGE_SIZE = 1000

/**
 * How far before a kind's mark the next run asks again, where the backend reports no horizon (see
 * `Horizon`). The mark is then the backend's own newest version of the kind, read before the
 * kind's rows (never this device's clock), so the margin only covers writes that commit after a
 * later version is visible.
 */
export const CHANGE_MARGIN_MS = 1000

/** The backend keeps its deletion feed 30 days; a mirror last synced longer ago than this reconciles ids. */
export const FEED_COVERS_MS = 7 * 24 * 3600_000

/** The backend's feed of deleted records (table_name, row_id; updated_at is the time of deletion). */
export const DELETION_FEED = 'deleted_records'

/** Told after each kind; `rows` counts the rows this run has written so far. */
export type PullObserver = (kind: MirroredTable, done: number, total: number, rows?: number) => void

interface KindState {
  /** The mirror holds every change of the kind up to this version. With `since`, the backend's
   * settled bound before the kind's last read; without, the newest `updated_at` of the kind then
   * (null when it had no rows). */
  mark: string | null
  /** The horizon's `since` when the mark is a settled bound: the next run asks only for later versions. */
  since?: string
}

/**
 * The backend's `sync_horizon`: every version it writes after the answer is later than `settled`
 * and every version up to it is readable already, so a run that takes it before its reads asks
 * next time only for later versions (a margin would read again every row changed in the last
 * second before the mark, the whole of a school created in one go). Every version the backend's
 * clock stamps is later than `since`, which changes when the backend restarts with a clock that
 * may have gone back.
 */
interface Horizon {
  settled: string
  since: string
}

/** Where the first full pull of a kind stopped, so an interrupted one resumes there. */
interface PullCursor {
  kind: MirroredTable
  afterId: string
  /** The kind's mark, read before the walk's first page. */
  mark: string | null
  since?: string
}

/** What the mirror knows of its last runs, kept in sync_meta under `pull_state`. */
interface PullState {
  schoolId: string
  kinds: Partial<Record<MirroredTable, KindState>>
  cursor: PullCursor | null
  /** The deletion feed's mark, as a kind's. */
  feedMark: string | null
  feedSince?: string
  /** Client time at which the last complete run started (the first run, until one completes). */
  lastRunAt: number | null
  /** The backend's digest of what decides the account's readable rows, as of the last run. */
  readScope?: string | null
}

function scopeOf(kind: string, schoolId: string) {
  return { column: kind === 'schools' ? 'id' : 'school_id', value: schoolId }
}

/** Which versions of a kind the next read asks for: later than an exact mark, or from its margin. */
function changesOf(known: KindState, horizon: Horizon | null): { changedSince?: string | null; changedAfter?: string } {
  const { mark, since } = known
  if (mark !== null && since !== undefined && horizon !== null) {
    // A backend started again since the mark may stamp below it: from its start on, then.
    return { changedAfter: since === horizon.since || mark < horizon.since ? mark : horizon.since }
  }
  if (mark === null) return { changedSince: null }
  const time = Date.parse(mark)
  return { changedSince: Number.isNaN(time) ? null : new Date(time - CHANGE_MARGIN_MS).toISOString() }
}

/**
 * The mark after a read of changes that found some or none. An exact mark stays while nothing of
 * the kind changed and the backend has not started again: the same read finds every later change.
 */
function nextMark(known: KindState, taken: KindState, found: boolean): KindState {
  if (taken.since !== undefined) return found || taken.since !== known.since ? taken : known
  return taken.mark === null || taken.mark === known.mark ? known : taken
}

/** A mark taken now: the horizon's bound, or else the kind's newest version read before its rows. */
async function markNow(walk: Walk, kind: string): Promise<KindState> {
  if (walk.horizon) return { mark: walk.horizon.settled, since: walk.horizon.since }
  return { mark: await readMark(walk, kind) }
}

async function readState(db: SqlDatabase, schoolId: string): Promise<PullState> {
  const [row] = await db.select<{ value: string | null }>("SELECT value FROM sync_meta WHERE key = 'pull_state'")
  const fresh: PullState = { schoolId, kinds: {}, cursor: null, feedMark: null, lastRunAt: null }
  if (!row?.value) return fresh
  try {
    const state = JSON.parse(row.value) as PullState
    return state.schoolId === schoolId ? fromEarlierForm(state) : fresh
  } catch {
    return fresh
  }
}

/**
 * An earlier build marked kinds by the newest version it had seen, which this build cannot take
 * as a mark: such a state walks every kind again (rows the mirror holds in the same version are
 * not written again).
 */
function fromEarlierForm(state: PullState): PullState {
  const marked = Object.values(state.kinds).every((known) => known && 'mark' in known)
  return marked && 'feedMark' in state ? state : { ...state, kinds: {}, cursor: null, feedMark: null }
}

function stateStatement(state: PullState): Statement {
  return {
    sql: "INSERT OR REPLACE INTO sync_meta (key, value) VALUES ('pull_state', ?)",
    values: [JSON.stringify(state)],
  }
}

const HELD = (kind: MirroredTable) => `(SELECT row_id FROM outbox WHERE table_name = '${kind}')`

/**
 * Writes a page of rows in one statement, leaving out the rows a pending change holds (those are
 * written with the change laid over, `pendingOverlays`) and the rows the mirror holds in the same
 * version.
 */
function upsertPage(kind: MirroredTable, rows: DataRecord[]): Statement {
  return {
    sql:
      `INSERT INTO ${kind} (id, data) SELECT json_extract(value, '$.id'), value FROM json_each(?) ` +
      `WHERE json_extract(value, '$.id') NOT IN ${HELD(kind)} ` +
      `ON CONFLICT (id) DO UPDATE SET data = excluded.data ` +
      `WHERE json_extract(data, '$.updated_at') IS NOT json_extract(excluded.data, '$.updated_at')`,
    // As one text: the shell's SQL service binds it as it comes, without building every row.
    values: [JSON.stringify(rows)],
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
  /** Taken before any read of the run; null where the backend offers none. */
  horizon: Horizon | null
  rows: number
  onPage: () => void
}

/** Runs a backend read of a kind; a failure names the kind. */
async function readOf<T>(kind: string, reading: () => Promise<T>): Promise<T> {
  try {
    return await reading()
  } catch (error) {
    throw new Error(`Sync failed on ${kind}: ${error instanceof Error ? error.message : String(error)}`, {
      cause: error,
    })
  }
}

function fetchPage(
  walk: Walk,
  kind: string,
  afterId: string | null,
  options: Parameters<typeof readPage>[5] & { size?: number } = {},
): Promise<DataRecord[]> {
  const { size = PULL_PAGE_SIZE, ...rest } = options
  return readOf(kind, () => readPage(walk.client, kind, scopeOf(kind, walk.schoolId), afterId, size, rest))
}

/** A kind's mark: read before its rows, so every later change carries a newer version. */
function readMark(walk: Walk, kind: string): Promise<string | null> {
  return readOf(kind, () => readNewestVersion(walk.client, kind, scopeOf(kind, walk.schoolId)))
}

/** A read started ahead of its use; its failure surfaces where it is awaited, or not at all when
 * an earlier step failed first. */
function early<T>(reading: Promise<T>): Promise<T> {
  reading.catch(() => undefined)
  return reading
}

/**
 * Walks every row (or only every id) of a kind by keyset pages, writing each page, the removals
 * in its id range and the resume cursor in one transaction, in page order. A first walk writes
 * without the kind's expression indexes and builds them after its last page: pages come in id
 * order, so without them each page touches only the end of the table, where with them every row
 * lands on another index page and each commit rewrites most of every index. A walk killed midway
 * gets them back when the mirror opens next.
 */
async function walkKind(walk: Walk, kind: MirroredTable, idsOnly: boolean): Promise<void> {
  const { state } = walk
  const resumed = !idsOnly && state.cursor?.kind === kind ? state.cursor : null
  const cursor: PullCursor = resumed ?? { kind, afterId: '', ...(idsOnly ? { mark: null } : await markNow(walk, kind)) }
  const read = (afterId: string | null) => early(fetchPage(walk, kind, afterId, idsOnly ? { columns: 'id' } : {}))
  let next = read(cursor.afterId || null)
  for (;;) {
    const page = await next
    const ids = page.map((row) => String(row.id))
    const last = page.length < PULL_PAGE_SIZE ? null : (ids.at(-1) as string)
    // The next page is read while this one is written: the key of the next is known already.
    if (last !== null) next = read(last)
    const statements: Statement[] = []
    if (!idsOnly)
      statements.push(...tableIndexes(kind).map(({ name }) => ({ sql: `DROP INDEX IF EXISTS ${name}`, values: [] })))
    if (!idsOnly && page.length > 0)
      statements.push(upsertPage(kind, page), ...(await pendingOverlays(walk.db, kind, page)))
    if (walk.mayRemove) statements.push(dropVanished(kind, cursor.afterId, last, ids))
    if (!idsOnly) {
      if (last === null) {
        state.kinds[kind] =
          cursor.since === undefined ? { mark: cursor.mark } : { mark: cursor.mark, since: cursor.since }
        state.cursor = null
      } else state.cursor = { ...cursor, afterId: last }
      statements.push(stateStatement(state))
    }
    if (statements.length > 0) await inTransaction(walk.db, statements)
    // One index per call: built together, a large school's attendance held the mirror's write lock
    // for longer than a page's own save waits for it.
    if (!idsOnly && last === null) for (const index of tableIndexes(kind)) await walk.db.execute(index.create)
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
  const taken = await markNow(walk, kind)
  const changes = changesOf(known, walk.horizon)
  let found = false
  const read = (afterId: string | null) =>
    early(fetchPage(walk, kind, afterId, { ...changes, columns: 'id,updated_at', size: VERSION_PAGE_SIZE }))
  let next = read(null)
  for (;;) {
    const versions = await next
    found ||= versions.length > 0
    if (versions.length === VERSION_PAGE_SIZE) next = read(String(versions.at(-1)?.id))
    const stale =
      versions.length === 0
        ? []
        : await walk.db.select<{ id: string }>(
            `SELECT json_extract(value, '$.id') AS id FROM json_each(?) WHERE NOT EXISTS (SELECT 1 FROM ${kind} ` +
              `WHERE ${kind}.id = json_extract(value, '$.id') ` +
              `AND json_extract(${kind}.data, '$.updated_at') IS json_extract(value, '$.updated_at'))`,
            [versions],
          )
    for (let start = 0; start < stale.length; start += IDS_PER_REQUEST) {
      const ids = stale.slice(start, start + IDS_PER_REQUEST).map((row) => row.id)
      const rows = await fetchPage(walk, kind, null, { ids })
      if (rows.length > 0)
        await inTransaction(walk.db, [upsertPage(kind, rows), ...(await pendingOverlays(walk.db, kind, rows))])
      walk.rows += rows.length
      walk.onPage()
    }
    if (versions.length < VERSION_PAGE_SIZE) {
      const marked = nextMark(known, taken, found)
      // A mark that has not moved is stored already: writing it again for every kind on every
      // run was most of what an idle window's minute sync did to the mirror.
      if (marked === known) return
      walk.state.kinds[kind] = marked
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
async function applyDeletionFeed(walk: Walk): Promise<number> {
  const { state } = walk
  const known: KindState =
    state.feedSince === undefined ? { mark: state.feedMark } : { mark: state.feedMark, since: state.feedSince }
  const taken = await markNow(walk, DELETION_FEED)
  const changes = changesOf(known, walk.horizon)
  let tombstones = 0
  for (let afterId: string | null = null; ;) {
    const page = await fetchPage(walk, DELETION_FEED, afterId, changes)
    const byKind = new Map<MirroredTable, DataRecord[]>()
    for (const tombstone of page) {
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
    tombstones += page.length
    const done = page.length < PULL_PAGE_SIZE
    if (done) {
      const marked = nextMark(known, taken, tombstones > 0)
      state.feedMark = marked.mark
      if (marked.since === undefined) delete state.feedSince
      else state.feedSince = marked.since
      if (marked !== known) statements.push(stateStatement(state))
    }
    if (statements.length > 0) await inTransaction(walk.db, statements)
    if (done) return tombstones
    afterId = String(page.at(-1)?.id)
  }
}

/**
 * Whether the mirror's rows of a kind cannot be the backend's: more rows than the backend has
 * that no pending change holds (rows the backend never had, or lost), or fewer than the backend's
 * rows that none holds. Either way a walk of the kind's ids sets it right.
 */
async function strayRows(walk: Walk, kind: MirroredTable): Promise<boolean> {
  const backend = await readOf(kind, () => countRows(walk.client, kind, scopeOf(kind, walk.schoolId)))
  const [local] = await walk.db.select<{ free: number; held: number }>(
    `SELECT (SELECT count(*) FROM ${kind} WHERE id NOT IN ${HELD(kind)}) AS free, ` +
      `(SELECT count(DISTINCT row_id) FROM outbox WHERE table_name = '${kind}') AS held`,
  )
  const free = Number(local?.free ?? 0)
  return free > backend || free < backend - Number(local?.held ?? 0)
}

// Mirrors whose kinds were counted against the backend since the page loaded (by account and
// school): rows left behind by an earlier build, or by a write refused before this one could
// resolve it, are found once per start without walking every kind's ids on every run.
const countedThisLoad = new Set<string>()

/** The backend's `sync_scope` digest; null where the backend offers none (the check is then skipped). */
async function fetchReadScope(client: SupabaseClient): Promise<string | null> {
  const { data, error } = await client.rpc('sync_scope')
  return error || typeof data !== 'string' ? null : data
}

function isHorizon(data: unknown): data is Horizon {
  const horizon = data as Partial<Horizon> | null
  return typeof horizon?.settled === 'string' && typeof horizon.since === 'string'
}

/** The backend's `sync_horizon`; null where the backend offers none (each kind is then marked by its newest version). */
async function fetchHorizon(client: SupabaseClient): Promise<Horizon | null> {
  const { data, error } = await client.rpc('sync_horizon')
  return error || !isHorizon(data) ? null : data
}

/**
 * Brings the mirror in step with what the backend gives the account for the school. The first
 * run walks every kind in full (resuming where an interrupted one stopped); later runs ask each
 * kind only for rows changed since, and learn deletions from the backend's deletion feed, with a
 * reconcile of every kind's ids when the feed may no longer reach back to the last run.
 * Returns whether the mirror may have changed: false only when nothing came and nothing went.
 */
export async function pullAll(
  schoolId: string,
  observer?: PullObserver,
  client: SupabaseClient = backendClient,
): Promise<boolean> {
  const db = await getLocalDb()
  const state = await readState(db, schoolId)
  const runStartedAt = Date.now()
  const walk: Walk = { db, client, schoolId, state, mayRemove: true, horizon: null, rows: 0, onPage: () => {} }
  // A backend that does not show the school its own record (no session, say) answers every kind
  // with nothing; that emptiness must not clear the mirror.
  const [school] = await fetchPage(walk, 'schools', null, { columns: 'id' })
  walk.mayRemove = school !== undefined
  // Rows the account may read from now on (a class newly given to a teacher, a child newly
  // linked) carry no newer version, and rows it may no longer read are in no deletion feed: when
  // what decides the account's access has changed, every kind is walked again in full.
  const readScope = await fetchReadScope(client)
  if (readScope !== null && state.readScope != null && readScope !== state.readScope) {
    state.kinds = {}
    state.cursor = null
  }
  if (readScope !== null) state.readScope = readScope
  // Before any kind's rows: every version up to its bound is readable by then.
  walk.horizon = await fetchHorizon(client)
  // From the first run on, the deletion feed must reach back to the start of the last complete run.
  state.lastRunAt ??= runStartedAt
  const incremental = MIRRORED_TABLES.some((kind) => state.kinds[kind])
  const reconcile = incremental && runStartedAt - state.lastRunAt > FEED_COVERS_MS
  const removed = incremental && walk.mayRemove ? await applyDeletionFeed(walk) : 0
  // A kind walked in full or reconciled may lose rows without writing any.
  let walkedInFull = false

  const loadKey = `${localAccount() ?? ''}\u0000${schoolId}`
  const count = incremental && walk.mayRemove && !reconcile && !countedThisLoad.has(loadKey)
  let done = 0
  for (const kind of MIRRORED_TABLES) {
    walk.onPage = () => observer?.(kind, done, MIRRORED_TABLES.length, walk.rows)
    const known = state.kinds[kind]
    if (!known) {
      walkedInFull = true
      await walkKind(walk, kind, false)
    } else {
      await pullChanges(walk, kind, known)
      if (walk.mayRemove && (reconcile || (count && (await strayRows(walk, kind))))) {
        walkedInFull = true
        await walkKind(walk, kind, true)
      }
    }
    done += 1
    observer?.(kind, done, MIRRORED_TABLES.length, walk.rows)
  }
  state.lastRunAt = runStartedAt
  if (count) countedThisLoad.add(loadKey)
  await inTransaction(db, [
    stateStatement(state),
    {
      sql: "INSERT OR REPLACE INTO sync_meta (key, value) VALUES ('last_full_sync', ?)",
      values: [new Date().toISOString()],
    },
  ])
  return walk.rows > 0 || removed > 0 || walkedInFull
}
