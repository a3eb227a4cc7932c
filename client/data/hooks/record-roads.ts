// The two roads of a write: through the mirror and the outbox in the desktop shell, straight to
// the backend elsewhere. Shared by the table hooks and the core record hooks.
import { untypedBackend } from '../../core/backend/backend-client'
import { mirrorDeleteRefusal } from '../store/delete-holds'
import { DeleteRefusedError, refusalFromBackend } from '../store/delete-refusal'
import { localGet, localQuery } from '../store/local-store'
import type { MirroredTable } from '../store/mirror-schema'
import type { DataRecord } from '../store/mirror-query'
import { enqueueWrite } from '../sync/outbox'

function versionOf(record: DataRecord | null | undefined): string | null {
  const version = record?.updated_at
  return version === null || version === undefined || version === '' ? null : String(version)
}

export interface SaveInput {
  id?: string
  /** The id a new record takes; the same id sent again is the same record, never a second one. */
  newId?: string
  values: DataRecord
}

export async function saveLocal(kind: MirroredTable, { id, newId: given, values }: SaveInput): Promise<string> {
  if (id) {
    // Only the values go to the outbox: the copy may not yet show a change still waiting there.
    const copy = await localGet(kind, id)
    await enqueueWrite(kind, 'update', id, { ...values, id }, versionOf(copy))
    return id
  }
  // A retried submission whose record is already in the mirror is already recorded.
  if (given && (await localGet(kind, given))) return given
  const newId = given ?? crypto.randomUUID()
  await enqueueWrite(kind, 'insert', newId, { id: newId, ...values }, null)
  return newId
}

export async function saveRemote(kind: string, { id, newId: given, values }: SaveInput): Promise<string> {
  if (id) {
    const { error } = await untypedBackend.from(kind).update(values).eq('id', id)
    if (error) throw new Error(error.message)
    return id
  }
  // Ignored when a row with this id exists: a repeated request (a retry after a lost reply)
  // leaves the first record, and the receipt number or reference it was given, alone.
  const newId = given ?? crypto.randomUUID()
  const { error } = await untypedBackend
    .from(kind)
    .upsert({ id: newId, ...values }, { onConflict: 'id', ignoreDuplicates: true })
  if (error) throw new Error(error.message)
  return newId
}

/** Refused before it is queued when the mirror holds records of value that would go with it. */
export async function deleteLocal(kind: MirroredTable, id: string): Promise<void> {
  const refusal = await mirrorDeleteRefusal(kind, id)
  if (refusal) throw new DeleteRefusedError(refusal)
  await enqueueWrite(kind, 'delete', id, null, null)
}

export async function deleteRemote(kind: string, id: string): Promise<void> {
  const { error } = await untypedBackend.from(kind).delete().eq('id', id)
  if (!error) return
  const refusal = refusalFromBackend(error)
  throw refusal ? new DeleteRefusedError(refusal) : new Error(error.message)
}

export function splitConflictColumns(conflictColumns: string): string[] {
  return conflictColumns.split(',').map((column) => column.trim())
}

/** Each record updates the first mirror record that matches its conflict columns, or is inserted. */
export async function upsertLocal(kind: MirroredTable, records: DataRecord[], conflictColumns: string): Promise<void> {
  const columns = splitConflictColumns(conflictColumns)
  for (const record of records) {
    const match = Object.fromEntries(columns.map((column) => [column, record[column] as string]))
    const [existing] = await localQuery(kind, { eq: match })
    if (existing) {
      const id = String(existing.id)
      await enqueueWrite(kind, 'update', id, { ...record, id }, versionOf(existing))
    } else {
      const id = crypto.randomUUID()
      await enqueueWrite(kind, 'insert', id, { id, ...record }, null)
    }
  }
}

export async function upsertRemote(kind: string, records: DataRecord[], conflictColumns: string): Promise<void> {
  const rows = records.map((record) => (record.id ? record : { id: crypto.randomUUID(), ...record }))
  const { error } = await untypedBackend.from(kind).upsert(rows, { onConflict: conflictColumns })
  if (error) throw new Error(error.message)
}
