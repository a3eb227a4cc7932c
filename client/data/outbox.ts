import type { SupabaseClient } from '@supabase/supabase-js'
import { backendClient } from '../core/backend/backend-client'
import { deleteRow, getLocalDb, upsertRow } from './local-store'
import { assertMirroredTable } from './mirror-schema'
import type { MirroredTable } from './mirror-schema'
import type { DataRecord } from './mirror-query'
import { deleteRecord, insertRecord, isNoReply, readRecord, updateRecord } from './record-calls'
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

/** Applies a write to the mirror at once and queues it for the next push. */
export async function enqueueWrite(
  table: MirroredTable,
  op: OutboxOp,
  rowId: string,
  record: DataRecord | null,
  baseUpdatedAt: string | null,
): Promise<void> {
  const db = await getLocalDb()
  if (op === 'delete') await deleteRow(db, table, rowId)
  else if (record) await upsertRow(db, table, record)
  await db.execute(
    'INSERT INTO outbox (id, table_name, row_id, op, payload, base_updated_at, created_at, attempts) ' +
      'VALUES (?, ?, ?, ?, ?, ?, ?, 0)',
    [crypto.randomUUID(), table, rowId, op, record ? JSON.stringify(record) : '{}', baseUpdatedAt, nowIso()],
  )
}

async function writeConflict(db: SqlDatabase, entry: OutboxEntry, serverPayload: string): Promise<void> {
  await db.execute(
    'INSERT INTO conflict_log (id, table_name, row_id, local_payload, server_payload, detected_at) ' +
      'VALUES (?, ?, ?, ?, ?, ?)',
    [crypto.randomUUID(), entry.table_name, entry.row_id, entry.payload, serverPayload, nowIso()],
  )
}

async function dropEntry(db: SqlDatabase, entry: OutboxEntry): Promise<void> {
  await db.execute('DELETE FROM outbox WHERE id = ?', [entry.id])
}

function isEmptyText(value: unknown): boolean {
  return value === null || value === undefined || value === ''
}

/** Sends one entry; the stored row the backend returns replaces the mirror copy. Returns its version. */
async function applyOutboxEntry(db: SqlDatabase, client: SupabaseClient, entry: OutboxEntry): Promise<unknown> {
  const table = entry.table_name as MirroredTable
  assertMirroredTable(table)
  if (entry.op === 'delete') {
    await deleteRecord(client, table, entry.row_id)
    return null
  }
  const values = JSON.parse(entry.payload) as DataRecord
  const stored =
    entry.op === 'insert'
      ? await insertRecord(client, table, values)
      : await updateRecord(client, table, entry.row_id, values)
  if (!stored) return null
  await upsertRow(db, table, stored)
  return stored.updated_at
}

type EntryOutcome = 'pushed' | 'conflict'

/** Version check, then the send; `base` is the version the edit started from, after rebasing. */
async function pushEntry(
  db: SqlDatabase,
  client: SupabaseClient,
  entry: OutboxEntry,
  base: string | null,
): Promise<{ outcome: EntryOutcome; version?: unknown }> {
  if (entry.op !== 'insert' && base !== null) {
    const current = await readRecord(client, entry.table_name, entry.row_id)
    if (current && !isEmptyText(current.updated_at) && String(current.updated_at) !== base) {
      await writeConflict(db, entry, JSON.stringify(current))
      await dropEntry(db, entry)
      return { outcome: 'conflict' }
    }
  }
  const version = await applyOutboxEntry(db, client, entry)
  await dropEntry(db, entry)
  return { outcome: 'pushed', version }
}

/** A refused attempt counts; the fifth gives the change up into the conflict log. */
async function recordRefusal(db: SqlDatabase, entry: OutboxEntry, message: string): Promise<EntryOutcome | 'failed'> {
  const attempts = Number(entry.attempts) + 1
  if (attempts < MAX_PUSH_ATTEMPTS) {
    await db.execute('UPDATE outbox SET attempts = ?, last_error = ? WHERE id = ?', [attempts, message, entry.id])
    return 'failed'
  }
  const marker: PushFailureMarker = { __push_failed__: true, op: entry.op, error: message }
  await writeConflict(db, entry, JSON.stringify(marker))
  await dropEntry(db, entry)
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
    if (isEmptyText(sent.version)) continue
    pushedVersions.set(recordKey, String(sent.version))
    await db.execute(
      "UPDATE outbox SET base_updated_at = ? WHERE table_name = ? AND row_id = ? AND op = 'update' " +
        'AND base_updated_at IS NOT NULL',
      [String(sent.version), entry.table_name, entry.row_id],
    )
  }
  return result
}
