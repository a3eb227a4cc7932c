import type { SupabaseClient } from '@supabase/supabase-js'
import { backendClient } from '../core/backend/backend-client'
import { deleteStatement, getLocalDb, inTransaction, upsertStatement } from './local-store'
import type { Statement } from './local-store'
import { assertMirroredTable } from './mirror-schema'
import type { MirroredTable } from './mirror-schema'
import type { DataRecord } from './mirror-query'
import { DeleteRefusedError, refusalFromBackend } from './delete-refusal'
import { BackendCallError, deleteRecord, insertRecord, isNoReply, readRecord, updateRecord } from './record-calls'
import type { SqlDatabase } from './sql'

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

/**
 * Applies a write to the mirror at once and queues it for the next push. Both commit together in
 * one transaction: a killed process never leaves a local change without its outbox entry.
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
  if (op === 'delete') statements.push(deleteStatement(table, rowId))
  else if (record) statements.push(upsertStatement(table, record))
  statements.push({
    sql:
      'INSERT INTO outbox (id, table_name, row_id, op, payload, base_updated_at, created_at, attempts) ' +
      'VALUES (?, ?, ?, ?, ?, ?, ?, 0)',
    values: [crypto.randomUUID(), table, rowId, op, record ? JSON.stringify(record) : '{}', baseUpdatedAt, nowIso()],
  })
  await inTransaction(db, statements)
}

function conflictStatement(entry: OutboxEntry, serverPayload: string): Statement {
  return {
    sql:
      'INSERT INTO conflict_log (id, table_name, row_id, local_payload, server_payload, detected_at) ' +
      'VALUES (?, ?, ?, ?, ?, ?)',
    values: [crypto.randomUUID(), entry.table_name, entry.row_id, entry.payload, serverPayload, nowIso()],
  }
}

function dropStatement(entry: OutboxEntry): Statement {
  return { sql: 'DELETE FROM outbox WHERE id = ?', values: [entry.id] }
}

function isEmptyText(value: unknown): boolean {
  return value === null || value === undefined || value === ''
}

// Versions are the backend's to set: they never tell whether a change already landed.
const VERSION_FIELDS = new Set(['created_at', 'updated_at'])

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

type EntryOutcome = 'pushed' | 'conflict'

/** Sends an insert; an id that already holds the sent record counts as pushed. */
async function sendInsert(client: SupabaseClient, entry: OutboxEntry, values: DataRecord): Promise<DataRecord | null> {
  try {
    return await insertRecord(client, entry.table_name, values)
  } catch (error) {
    if (isNoReply(error)) throw error
    const current = await readRecord(client, entry.table_name, entry.row_id)
    if (current && holdsSentValues(current, values)) return current
    throw error
  }
}

/**
 * Sends one entry. An update with a base version is one conditional request (filtered on that
 * `updated_at`), so a change made on the backend in between is never overwritten; when it updates
 * nothing, the backend's record tells a change that already landed from a conflict.
 */
async function pushEntry(
  db: SqlDatabase,
  client: SupabaseClient,
  entry: OutboxEntry,
  base: string | null,
): Promise<{ outcome: EntryOutcome; version?: unknown }> {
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
  let stored: DataRecord | null
  if (entry.op === 'insert') stored = await sendInsert(client, entry, values)
  else {
    stored = await updateRecord(client, table, entry.row_id, values, base)
    if (!stored) {
      const current = await readRecord(client, table, entry.row_id)
      if (!current) throw new BackendCallError(`No ${table} record with id ${entry.row_id} was updated`, false)
      if (holdsSentValues(current, values)) stored = current
      else if (base === null || isEmptyText(current.updated_at)) {
        stored = await updateRecord(client, table, entry.row_id, values)
        if (!stored) throw new BackendCallError(`No ${table} record with id ${entry.row_id} was updated`, false)
      } else {
        await inTransaction(db, [conflictStatement(entry, JSON.stringify(current)), dropStatement(entry)])
        return { outcome: 'conflict' }
      }
    }
  }
  // The stored row replaces the mirror copy, and the record's later edits take its version as their
  // base, in the same transaction that retires the entry: a kill in between would leave them based
  // on a version the backend has replaced, and every one would come back as a conflict.
  const version = stored?.updated_at
  await inTransaction(db, [
    ...(stored ? [upsertStatement(table, stored)] : []),
    ...(isEmptyText(version) ? [] : [rebaseStatement(entry, String(version))]),
    dropStatement(entry),
  ])
  return { outcome: 'pushed', version }
}

function rebaseStatement(entry: OutboxEntry, version: string): Statement {
  return {
    sql:
      "UPDATE outbox SET base_updated_at = ? WHERE table_name = ? AND row_id = ? AND op = 'update' " +
      'AND base_updated_at IS NOT NULL AND id <> ?',
    values: [version, entry.table_name, entry.row_id, entry.id],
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
    if (error) throw new BackendCallError(error.message, status === 0)
    for (const row of (data ?? []) as DataRecord[]) rows.push([kind, row])
  }
  const marker: PushFailureMarker = { __push_failed__: true, op: entry.op, error: message }
  await inTransaction(db, [
    ...rows.map(([kind, row]) => upsertStatement(kind, row)),
    conflictStatement(entry, JSON.stringify(marker)),
    dropStatement(entry),
  ])
}

/** A refused attempt counts; the fifth gives the change up into the conflict log. */
async function recordRefusal(db: SqlDatabase, entry: OutboxEntry, message: string): Promise<EntryOutcome | 'failed'> {
  const attempts = Number(entry.attempts) + 1
  if (attempts < MAX_PUSH_ATTEMPTS) {
    await db.execute('UPDATE outbox SET attempts = ?, last_error = ? WHERE id = ?', [attempts, message, entry.id])
    return 'failed'
  }
  const marker: PushFailureMarker = { __push_failed__: true, op: entry.op, error: message }
  await inTransaction(db, [conflictStatement(entry, JSON.stringify(marker)), dropStatement(entry)])
  return 'conflict'
}

/**
 * Pushes the outbox oldest first. An update whose base version the backend has since replaced is
 * not sent: the backend's version wins and the clash goes to the conflict log.
 */
export async function pushOutbox(client: SupabaseClient = backendClient): Promise<PushResult> {
  const db = await getLocalDb()
  const entries = await db.select<OutboxEntry>(
    'SELECT id, table_name, row_id, op, payload, base_updated_at, attempts FROM outbox ORDER BY created_at ASC',
  )
  const result: PushResult = { pushed: 0, conflicts: 0, failed: 0 }
  const count = (outcome: EntryOutcome | 'failed') => {
    if (outcome === 'pushed') result.pushed += 1
    else if (outcome === 'conflict') result.conflicts += 1
    else result.failed += 1
  }
  // Versions the backend returned during this push, so a record's later edits build on its earlier ones.
  const pushedVersions = new Map<string, string>()
  // Set once a request got no reply: only refusals count toward giving up, so a school offline
  // for a day loses no edit, and the remaining entries wait for the next run in their order.
  let unreachable: string | null = null

  for (const entry of entries) {
    if (unreachable !== null) {
      await db.execute('UPDATE outbox SET last_error = ? WHERE id = ?', [unreachable, entry.id])
      count('failed')
      continue
    }
    const recordKey = `${entry.table_name}\u0000${entry.row_id}`
    const base = isEmptyText(entry.base_updated_at) ? null : (pushedVersions.get(recordKey) ?? entry.base_updated_at)
    let sent: Awaited<ReturnType<typeof pushEntry>>
    try {
      sent = await pushEntry(db, client, entry, base)
    } catch (error) {
      const message = errorMessage(error)
      if (isNoReply(error)) {
        unreachable = message
        await db.execute('UPDATE outbox SET last_error = ? WHERE id = ?', [message, entry.id])
        count('failed')
      } else {
        count(await recordRefusal(db, entry, message))
      }
      continue
    }
    count(sent.outcome)
    if (!isEmptyText(sent.version)) pushedVersions.set(recordKey, String(sent.version))
  }
  return result
}
