import type { SupabaseClient } from '@supabase/supabase-js'
import { backendClient } from '../../core/backend/backend-client'
import { deleteStatement, getLocalDb, inTransaction, upsertStatement } from '../store/local-store'
import type { Statement } from '../store/local-store'
import { NATURAL_KEYS, assertMirroredTable } from '../store/mirror-schema'
import type { MirroredTable } from '../store/mirror-schema'
import { assertFieldName } from '../store/mirror-query'
import type { DataRecord } from '../store/mirror-query'
import { DeleteRefusedError, refusalFromBackend } from '../store/delete-refusal'
import {
  BackendCallError,
  deleteRecord,
  insertRecord,
  insertUnlessKeyHeld,
  isDuplicate,
  isNoReply,
  readByKey,
  readRecord,
  updateRecord,
} from './record-calls'
import type { SqlDatabase } from '../store/sql'

export type OutboxOp = 'insert' | 'update' | 'delete'

export interface OutboxEntry {
  id: string
  table_name: string
  row_id: string
  op: OutboxOp
  payload: string
  base_updated_at: string | null
  attempts: number
}

export interface PushFailureMarker {
  __push_failed__: true
  op: OutboxOp
  error: string
}

export interface PushResult {
  pushed: number
  conflicts: number
  failed: number
}

export const MAX_PUSH_ATTEMPTS = 5

function nowIso(): string {
  return new Date().toISOString()
}

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error)
}

/** A pending entry with what orders it among the record's other entries. */
export interface PendingEntry extends OutboxEntry {
  created_at: string
}

const ENTRY_COLUMNS = 'id, table_name, row_id, op, payload, base_updated_at, created_at, attempts'

// Versions are the backend's to set: they never tell whether a change already landed, and an
// edit never carries one over the backend's.
const VERSION_FIELDS = new Set(['created_at', 'updated_at'])

/**
 * The fields of `values` that differ from the mirror copy: what an edit changes. The id and the
 * backend's versions are never part of it; members left undefined are not stored.
 */
export function changedFields(current: DataRecord | null, values: DataRecord): DataRecord {
  const changed: DataRecord = {}
  for (const [field, value] of Object.entries(values)) {
    if (field === 'id' || VERSION_FIELDS.has(field) || value === undefined) continue
    if (current && JSON.stringify(current[field]) === JSON.stringify(value)) continue
    changed[field] = value
  }
  return changed
}

/** Sets the given fields of a mirror row in place, leaving every other field as it stands. */
function patchStatement(table: MirroredTable, id: string, patch: DataRecord): Statement {
  const fields = Object.keys(patch)
  fields.forEach(assertFieldName)
  return {
    sql: `UPDATE ${table} SET data = json_set(data, ${fields.map((field) => `'$.${field}', json(?)`).join(', ')}) WHERE id = ?`,
    values: [...fields.map((field) => JSON.stringify(patch[field])), id],
  }
}

/**
 * Applies a write to the mirror at once and queues it for the next push. Both commit together in
 * one transaction: a killed process never leaves a local change without its outbox entry. An
 * update queues only the fields it changes (`record` holds the values to set, whole or not), so
 * it never sends back values of fields it did not touch; an update that changes nothing queues
 * nothing.
 */
export async function enqueueWrite(
  table: MirroredTable,
  op: OutboxOp,
  rowId: string,
  record: DataRecord | null,
  baseUpdatedAt: string | null,
): Promise<void> {
  const db = await getLocalDb()
  const statements: Statement[] = []
  let payload: DataRecord | null = record
  if (op === 'delete') statements.push(deleteStatement(table, rowId))
  else if (op === 'update' && record) {
    assertMirroredTable(table)
    const [row] = await db.select<{ data: string }>(`SELECT data FROM ${table} WHERE id = ?`, [rowId])
    const current = row ? (JSON.parse(row.data) as DataRecord) : null
    const patch = changedFields(current, record)
    if (current && Object.keys(patch).length === 0) return
    payload = { id: rowId, ...patch }
    statements.push(current ? patchStatement(table, rowId, patch) : upsertStatement(table, payload))
  } else if (record) statements.push(upsertStatement(table, record))
  statements.push({
    sql:
      'INSERT INTO outbox (id, table_name, row_id, op, payload, base_updated_at, created_at, attempts) ' +
      'VALUES (?, ?, ?, ?, ?, ?, ?, 0)',
    values: [crypto.randomUUID(), table, rowId, op, payload ? JSON.stringify(payload) : '{}', baseUpdatedAt, nowIso()],
  })
  await inTransaction(db, statements)
  for (const listener of enqueueListeners) listener()
}

const enqueueListeners = new Set<() => void>()

/** Calls `listener` after each change this window queues; returns what stops it. */
export function onEnqueued(listener: () => void): () => void {
  enqueueListeners.add(listener)
  return () => {
    enqueueListeners.delete(listener)
  }
}

/**
 * A record as it stands once the pending entries are applied, oldest first, to the backend's row
 * (null where the backend has none): what the mirror shows while they wait.
 */
export function layOver(base: DataRecord | null, entries: readonly Pick<OutboxEntry, 'op' | 'payload'>[]) {
  let row: DataRecord | null = base
  for (const entry of entries) {
    if (entry.op === 'delete') {
      row = null
      continue
    }
    const values = JSON.parse(entry.payload) as DataRecord
    if (entry.op === 'insert') row = { ...(row ?? {}), ...values }
    // An update of a record the backend no longer has changes nothing that could be shown.
    else if (row) row = { ...row, ...changedFields(null, values) }
  }
  return row
}

/** The pending entries of some records of a kind, oldest first. */
async function pendingOf(db: SqlDatabase, table: MirroredTable, rowIds: string[]): Promise<PendingEntry[]> {
  if (rowIds.length === 0) return []
  return db.select<PendingEntry>(
    `SELECT ${ENTRY_COLUMNS} FROM outbox WHERE table_name = ? AND row_id IN (SELECT value FROM json_each(?)) ` +
      'ORDER BY created_at ASC, rowid ASC',
    [table, rowIds],
  )
}

/**
 * Writes (or, for null, removes) a record's mirror row, unless the record gained a pending entry
 * that `known` does not list: that entry's write already laid its change over the mirror row,
 * which then stays as it is until the entry is pushed.
 */
function mirrorStatement(table: MirroredTable, id: string, row: DataRecord | null, known: string[]): Statement {
  assertMirroredTable(table)
  const unchanged =
    'NOT EXISTS (SELECT 1 FROM outbox WHERE table_name = ? AND row_id = ? AND id NOT IN (SELECT value FROM json_each(?)))'
  return row
    ? {
        sql: `INSERT OR REPLACE INTO ${table} (id, data) SELECT ?, ? WHERE ${unchanged}`,
        values: [id, JSON.stringify(row), table, id, known],
      }
    : { sql: `DELETE FROM ${table} WHERE id = ? AND ${unchanged}`, values: [id, table, id, known] }
}

/**
 * Statements that show the backend's rows of a kind with every pending change laid over them,
 * for the rows that pending entries hold (the pull writes the others as they come).
 */
export async function pendingOverlays(db: SqlDatabase, table: MirroredTable, rows: DataRecord[]): Promise<Statement[]> {
  const byId = new Map(rows.map((row) => [String(row.id), row]))
  const pending = await pendingOf(db, table, [...byId.keys()])
  return [...groupByRecord(pending)].map(([id, entries]) =>
    mirrorStatement(
      table,
      id,
      layOver(byId.get(id) ?? null, entries),
      entries.map((entry) => entry.id),
    ),
  )
}

function groupByRecord(entries: PendingEntry[]): Map<string, PendingEntry[]> {
  const groups = new Map<string, PendingEntry[]>()
  for (const entry of entries) groups.set(entry.row_id, [...(groups.get(entry.row_id) ?? []), entry])
  return groups
}

function conflictStatement(entry: OutboxEntry, localPayload: DataRecord | string, serverPayload: string): Statement {
  return {
    sql:
      'INSERT INTO conflict_log (id, table_name, row_id, local_payload, server_payload, detected_at) ' +
      'VALUES (?, ?, ?, ?, ?, ?)',
    values: [
      crypto.randomUUID(),
      entry.table_name,
      entry.row_id,
      typeof localPayload === 'string' ? localPayload : JSON.stringify(localPayload),
      serverPayload,
      nowIso(),
    ],
  }
}

function dropStatement(entry: Pick<OutboxEntry, 'id'>): Statement {
  return { sql: 'DELETE FROM outbox WHERE id = ?', values: [entry.id] }
}

function isEmptyText(value: unknown): boolean {
  return value === null || value === undefined || value === ''
}

function sameValue(stored: unknown, sent: unknown): boolean {
  if (JSON.stringify(stored) === JSON.stringify(sent)) return true
  if (typeof stored === 'number' && typeof sent === 'string') return sent.trim() !== '' && Number(sent) === stored
  // The backend writes times in its own notation ("…+00:00" for "…Z").
  if (typeof stored === 'string' && typeof sent === 'string' && stored.includes('T') && sent.includes('T')) {
    const [a, b] = [Date.parse(stored), Date.parse(sent)]
    return !Number.isNaN(a) && a === b
  }
  return false
}

/**
 * Whether the backend's record already holds every value the entry sends: then the entry reached
 * it before (a push killed between the send and the outbox delete) and counts as pushed. Members
 * the backend does not have are not columns and are left out of the comparison.
 */
export function holdsSentValues(stored: DataRecord, sent: DataRecord): boolean {
  return Object.entries(sent).every(
    ([field, value]) => VERSION_FIELDS.has(field) || !(field in stored) || sameValue(stored[field], value),
  )
}

/** The natural keys of a kind that a record fills completely (an empty column names no record). */
function naturalKeysOf(table: MirroredTable, record: DataRecord): readonly (readonly string[])[] {
  return (NATURAL_KEYS[table] ?? []).filter((key) => key.every((column) => !isEmptyText(record[column])))
}

/** What an insert ended as: stored as sent, or found held by another record it lost against. */
interface InsertOutcome {
  row: DataRecord
  kept: boolean
}

/**
 * Sends an insert. On a natural key it goes as an upsert that leaves the backend's row for the key
 * alone, and that row then decides: it either already holds the sent values (another device, or an
 * earlier attempt killed before its outbox delete, wrote the same) or it wins as a conflict. A
 * clash on the id is resolved the same way; any other refusal is thrown.
 */
async function sendInsert(client: SupabaseClient, table: MirroredTable, values: DataRecord): Promise<InsertOutcome> {
  const keys = naturalKeysOf(table, values)
  let refusal: unknown = null
  try {
    const [key] = keys
    const stored = key
      ? await insertUnlessKeyHeld(client, table, values, key)
      : await insertRecord(client, table, values)
    if (stored) return { row: stored, kept: true }
  } catch (error) {
    if (!isDuplicate(error)) throw error
    refusal = error
  }
  const { id, ...fields } = values
  const byId = await readRecord(client, table, String(id))
  if (byId) return { row: byId, kept: holdsSentValues(byId, fields) }
  for (const key of keys) {
    const byKey = await readByKey(client, table, key, values)
    if (byKey) return { row: byKey, kept: holdsSentValues(byKey, fields) }
  }
  throw refusal ?? new BackendCallError(`The ${table} record was neither stored nor found`, false)
}

type EntryOutcome = 'pushed' | 'conflict'

interface Sent {
  outcome: EntryOutcome
  version?: unknown
  /** Records whose pending entries this step changed or removed (beyond the entry itself). */
  touched?: string[]
}

/**
 * Retires a pushed entry: the stored row, with the record's remaining pending changes laid over
 * it, replaces the mirror copy, and the record's later edits take its version as their base, all
 * in the transaction that drops the entry (a kill in between would leave them based on a version
 * the backend has replaced, and every one would come back as a conflict). When the backend keeps
 * the record under another id (an insert met the backend's row for its natural key), the local
 * copy goes and the later entries follow the record to that id.
 */
async function settlePushed(db: SqlDatabase, entry: PendingEntry, stored: DataRecord | null): Promise<Sent> {
  const table = entry.table_name as MirroredTable
  const storedId = stored && !isEmptyText(stored.id) ? String(stored.id) : entry.row_id
  const moved = storedId !== entry.row_id
  const pending = (await pendingOf(db, table, moved ? [entry.row_id, storedId] : [entry.row_id])).filter(
    (other) => other.id !== entry.id,
  )
  const version = stored?.updated_at
  const statements: Statement[] = [dropStatement(entry)]
  if (moved) {
    statements.push(
      {
        sql:
          "UPDATE outbox SET row_id = ?, payload = json_set(payload, '$.id', ?), base_updated_at = CASE " +
          "WHEN op = 'update' AND ? IS NOT NULL THEN ? ELSE base_updated_at END WHERE table_name = ? AND row_id = ?",
        values: [
          storedId,
          storedId,
          isEmptyText(version) ? null : String(version),
          isEmptyText(version) ? null : String(version),
          table,
          entry.row_id,
        ],
      },
      deleteStatement(table, entry.row_id),
    )
  }
  if (!isEmptyText(version)) statements.push(rebaseStatement(table, storedId, entry.id, String(version)))
  if (stored)
    statements.push(
      mirrorStatement(
        table,
        storedId,
        layOver(stored, pending),
        pending.map((other) => other.id),
      ),
    )
  await inTransaction(db, statements)
  return { outcome: 'pushed', version, touched: moved ? [entry.row_id] : [] }
}

/**
 * An insert that lost against the backend's row for its natural key: the backend's row is kept and
 * the local record, with its later pending edits folded in, goes to the conflict log as one entry.
 */
async function settleLostInsert(db: SqlDatabase, entry: PendingEntry, server: DataRecord): Promise<Sent> {
  const table = entry.table_name as MirroredTable
  const serverId = String(server.id)
  const own = (await pendingOf(db, table, [entry.row_id])).filter((other) => other.id !== entry.id)
  const theirs = serverId === entry.row_id ? [] : await pendingOf(db, table, [serverId])
  const local = layOver(null, [entry, ...own])
  const statements: Statement[] = [dropStatement(entry), ...own.map(dropStatement)]
  if (local) statements.push(conflictStatement(entry, { ...local, id: serverId }, JSON.stringify(server)))
  if (serverId !== entry.row_id) statements.push(deleteStatement(table, entry.row_id))
  statements.push(
    mirrorStatement(
      table,
      serverId,
      layOver(server, theirs),
      theirs.map((other) => other.id),
    ),
  )
  await inTransaction(db, statements)
  return { outcome: 'conflict', touched: [entry.row_id] }
}

/**
 * Sends one entry. An update with a base version is one conditional request (filtered on that
 * `updated_at`), so a change made on the backend in between is never overwritten; when it updates
 * nothing, the backend's record tells a change that already landed from a conflict.
 */
async function pushEntry(
  db: SqlDatabase,
  client: SupabaseClient,
  entry: PendingEntry,
  base: string | null,
): Promise<Sent> {
  const table = entry.table_name as MirroredTable
  assertMirroredTable(table)
  if (entry.op === 'delete') {
    try {
      await deleteRecord(client, table, entry.row_id)
    } catch (error) {
      const refusal = error instanceof BackendCallError ? refusalFromBackend(error) : null
      if (!refusal) throw error
      await restoreRefusedDelete(db, client, entry, new DeleteRefusedError(refusal).message)
      return { outcome: 'conflict' }
    }
    await inTransaction(db, [dropStatement(entry)])
    return { outcome: 'pushed' }
  }
  const values = JSON.parse(entry.payload) as DataRecord
  if (entry.op === 'insert') {
    const { row, kept } = await sendInsert(client, table, values)
    return kept ? settlePushed(db, entry, row) : settleLostInsert(db, entry, row)
  }
  let stored = await updateRecord(client, table, entry.row_id, values, base)
  if (!stored) {
    const current = await readRecord(client, table, entry.row_id)
    if (!current) throw new BackendCallError(`No ${table} record with id ${entry.row_id} was updated`, false)
    if (holdsSentValues(current, values)) stored = current
    else if (base === null || isEmptyText(current.updated_at)) {
      stored = await updateRecord(client, table, entry.row_id, values)
      if (!stored) throw new BackendCallError(`No ${table} record with id ${entry.row_id} was updated`, false)
    } else {
      // The backend's version wins; the mirror shows it with the record's other waiting changes.
      const others = (await pendingOf(db, table, [entry.row_id])).filter((other) => other.id !== entry.id)
      await inTransaction(db, [
        conflictStatement(entry, layOver(current, [entry]) ?? values, JSON.stringify(current)),
        dropStatement(entry),
        mirrorStatement(
          table,
          entry.row_id,
          layOver(current, others),
          others.map((other) => other.id),
        ),
      ])
      return { outcome: 'conflict' }
    }
  }
  return settlePushed(db, entry, stored)
}

function rebaseStatement(table: MirroredTable, rowId: string, pushedId: string, version: string): Statement {
  return {
    sql:
      "UPDATE outbox SET base_updated_at = ? WHERE table_name = ? AND row_id = ? AND op = 'update' " +
      'AND base_updated_at IS NOT NULL AND id <> ?',
    values: [version, table, rowId, pushedId],
  }
}

// Rows the screens take out of the mirror with a deleted record (the backend removes them too).
const MIRROR_DEPENDENTS: Partial<Record<MirroredTable, Array<[MirroredTable, string]>>> = {
  classes: [
    ['enrollments', 'class_id'],
    ['class_subjects', 'class_id'],
    ['timetable_slots', 'class_id'],
    ['attendance', 'class_id'],
  ],
  subjects: [
    ['class_subjects', 'subject_id'],
    ['timetable_slots', 'subject_id'],
  ],
  academic_years: [['terms', 'academic_year_id']],
  guardians: [['student_guardians', 'guardian_id']],
}

/**
 * The backend refused a delete because it holds records of value the mirror did not: the record
 * (and what the screens removed with it) comes back from the backend, and the refusal goes to the
 * conflict log, so nothing disappears silently. Retrying could not succeed.
 */
async function restoreRefusedDelete(
  db: SqlDatabase,
  client: SupabaseClient,
  entry: OutboxEntry,
  message: string,
): Promise<void> {
  const table = entry.table_name as MirroredTable
  const rows: Array<[MirroredTable, DataRecord]> = []
  const record = await readRecord(client, table, entry.row_id)
  if (record) rows.push([table, record])
  for (const [kind, column] of MIRROR_DEPENDENTS[table] ?? []) {
    const { data, error, status } = await client.from(kind).select('*').eq(column, entry.row_id)
    if (error) throw new BackendCallError(error.message, status === 0, error)
    for (const row of (data ?? []) as DataRecord[]) rows.push([kind, row])
  }
  const marker: PushFailureMarker = { __push_failed__: true, op: entry.op, error: message }
  await inTransaction(db, [
    ...rows.map(([kind, row]) => upsertStatement(kind, row)),
    conflictStatement(entry, entry.payload, JSON.stringify(marker)),
    dropStatement(entry),
  ])
}

/**
 * A refused attempt counts; the fifth gives the change up into the conflict log, and the mirror
 * goes back to what the backend holds: a given-up insert leaves no row behind (its later edits,
 * which could never land either, are folded into its log entry), a given-up update or delete
 * shows the backend's record again.
 */
async function recordRefusal(
  db: SqlDatabase,
  client: SupabaseClient,
  entry: PendingEntry,
  message: string,
): Promise<Exclude<EntryOutcome, 'pushed'> | 'failed'> {
  const attempts = Number(entry.attempts) + 1
  if (attempts < MAX_PUSH_ATTEMPTS) {
    await db.execute('UPDATE outbox SET attempts = ?, last_error = ? WHERE id = ?', [attempts, message, entry.id])
    return 'failed'
  }
  const table = entry.table_name as MirroredTable
  assertMirroredTable(table)
  const marker: PushFailureMarker = { __push_failed__: true, op: entry.op, error: message }
  const others = (await pendingOf(db, table, [entry.row_id])).filter((other) => other.id !== entry.id)
  const statements: Statement[] = []
  if (entry.op === 'insert') {
    const local = layOver(null, [entry, ...others]) ?? entry.payload
    statements.push(
      conflictStatement(entry, local, JSON.stringify(marker)),
      dropStatement(entry),
      ...others.map(dropStatement),
      deleteStatement(table, entry.row_id),
    )
  } else {
    statements.push(conflictStatement(entry, entry.payload, JSON.stringify(marker)), dropStatement(entry))
    const current = await readRecord(client, table, entry.row_id).catch(() => undefined)
    if (current !== undefined)
      statements.push(
        mirrorStatement(
          table,
          entry.row_id,
          layOver(current, others),
          others.map((other) => other.id),
        ),
      )
  }
  await inTransaction(db, statements)
  return 'conflict'
}

/**
 * Pushes the outbox oldest first. An update whose base version the backend has since replaced is
 * not sent: the backend's version wins and the clash goes to the conflict log.
 */
export async function pushOutbox(client: SupabaseClient = backendClient): Promise<PushResult> {
  const db = await getLocalDb()
  const entries = await db.select<PendingEntry>(
    `SELECT ${ENTRY_COLUMNS} FROM outbox ORDER BY created_at ASC, rowid ASC`,
  )
  const result: PushResult = { pushed: 0, conflicts: 0, failed: 0 }
  const count = (outcome: EntryOutcome | 'failed') => {
    if (outcome === 'pushed') result.pushed += 1
    else if (outcome === 'conflict') result.conflicts += 1
    else result.failed += 1
  }
  // Versions the backend returned during this push, so a record's later edits build on its earlier ones.
  const pushedVersions = new Map<string, string>()
  // Records whose entries an earlier step moved to another id or folded away: theirs are read again.
  const touched = new Set<string>()
  // Set once a request got no reply: only refusals count toward giving up, so a school offline
  // for a day loses no edit, and the remaining entries wait for the next run in their order.
  let unreachable: string | null = null

  for (const listed of entries) {
    let entry: PendingEntry | undefined = listed
    if (touched.has(`${listed.table_name}\u0000${listed.row_id}`)) {
      ;[entry] = await db.select<PendingEntry>(`SELECT ${ENTRY_COLUMNS} FROM outbox WHERE id = ?`, [listed.id])
      if (!entry) continue
    }
    if (unreachable !== null) {
      await db.execute('UPDATE outbox SET last_error = ? WHERE id = ?', [unreachable, entry.id])
      count('failed')
      continue
    }
    const recordKey = `${entry.table_name}\u0000${entry.row_id}`
    const base = isEmptyText(entry.base_updated_at) ? null : (pushedVersions.get(recordKey) ?? entry.base_updated_at)
    let sent: Sent
    try {
      sent = await pushEntry(db, client, entry, base)
    } catch (error) {
      const message = errorMessage(error)
      if (isNoReply(error)) {
        unreachable = message
        await db.execute('UPDATE outbox SET last_error = ? WHERE id = ?', [message, entry.id])
        count('failed')
      } else {
        count(await recordRefusal(db, client, entry, message))
        if (entry.op === 'insert') touched.add(recordKey)
      }
      continue
    }
    count(sent.outcome)
    for (const rowId of sent.touched ?? []) touched.add(`${entry.table_name}\u0000${rowId}`)
    if (!isEmptyText(sent.version)) pushedVersions.set(recordKey, String(sent.version))
  }
  return result
}
