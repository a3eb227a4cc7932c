import type { SupabaseClient } from '@supabase/supabase-js'
import type { DataRecord } from './mirror-query'

/** A backend failure; `noReply` when the request got no answer at all (offline, unreachable). */
export class BackendCallError extends Error {
  readonly noReply: boolean
  constructor(message: string, noReply: boolean) {
    super(message)
    this.name = 'BackendCallError'
    this.noReply = noReply
  }
}

interface CallResult<T> {
  data: T | null
  error: { message: string } | null
  status: number
}

// supabase-js reports a request that never got a reply with status 0.
function unwrap<T>(result: CallResult<T>): T | null {
  if (result.error) throw new BackendCallError(result.error.message, result.status === 0)
  return result.data
}

export function isNoReply(error: unknown): boolean {
  return error instanceof BackendCallError && error.noReply
}

export async function readRecord(client: SupabaseClient, table: string, id: string): Promise<DataRecord | null> {
  return unwrap<DataRecord>(await client.from(table).select('*').eq('id', id).maybeSingle())
}

export async function insertRecord(
  client: SupabaseClient,
  table: string,
  record: DataRecord,
): Promise<DataRecord | null> {
  const rows = unwrap<DataRecord[]>(await client.from(table).insert(record).select('*'))
  return rows?.[0] ?? null
}

export async function updateRecord(
  client: SupabaseClient,
  table: string,
  id: string,
  values: DataRecord,
): Promise<DataRecord> {
  const rows = unwrap<DataRecord[]>(await client.from(table).update(values).eq('id', id).select('*'))
  if (!rows?.[0]) throw new BackendCallError(`No ${table} record with id ${id} was updated`, false)
  return rows[0]
}

export async function deleteRecord(client: SupabaseClient, table: string, id: string): Promise<void> {
  unwrap(await client.from(table).delete().eq('id', id))
}

export async function readPage(
  client: SupabaseClient,
  table: string,
  scopeColumn: string,
  scopeValue: string,
  from: number,
  to: number,
): Promise<DataRecord[]> {
  return unwrap<DataRecord[]>(await client.from(table).select('*').eq(scopeColumn, scopeValue).range(from, to)) ?? []
}
