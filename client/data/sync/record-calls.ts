import type { SupabaseClient } from '@supabase/supabase-js'
import type { DataRecord } from '../store/mirror-query'

/** A backend failure; `noReply` when the request got no answer at all (offline, unreachable). */
export class BackendCallError extends Error {
  readonly noReply: boolean
  /** The backend's error code and details, when it answered with an error body. */
  readonly code: string | undefined
  readonly details: string | undefined
  constructor(message: string, noReply: boolean, body: { code?: string; details?: string } = {}) {
    super(message)
    this.name = 'BackendCallError'
    this.noReply = noReply
    this.code = body.code
    this.details = body.details
  }
}

interface CallResult<T> {
  data: T | null
  error: { message: string; code?: string; details?: string } | null
  status: number
}

// supabase-js reports a request that never got a reply with status 0.
function unwrap<T>(result: CallResult<T>): T | null {
  if (result.error) throw new BackendCallError(result.error.message, result.status === 0, result.error)
  return result.data
}

export function isNoReply(error: unknown): boolean {
  return error instanceof BackendCallError && error.noReply
}

/** A write the backend refused because a unique key (or the id) already holds another row. */
export function isDuplicate(error: unknown): boolean {
  return error instanceof BackendCallError && error.code === '23505'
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

/**
 * Inserts a record unless the backend already holds one for `key` (columns of a unique key); then
 * nothing is written and null comes back. A clash on another unique key is still refused.
 */
export async function insertUnlessKeyHeld(
  client: SupabaseClient,
  table: string,
  record: DataRecord,
  key: readonly string[],
): Promise<DataRecord | null> {
  const request = client.from(table).upsert(record, { onConflict: key.join(','), ignoreDuplicates: true })
  const rows = unwrap<DataRecord[]>(await request.select('*'))
  return rows?.[0] ?? null
}

/** The backend's record whose `key` columns hold the values that `record` gives them. */
export async function readByKey(
  client: SupabaseClient,
  table: string,
  key: readonly string[],
  record: DataRecord,
): Promise<DataRecord | null> {
  let request = client.from(table).select('*')
  for (const column of key) request = request.eq(column, record[column])
  return unwrap<DataRecord>(await request.maybeSingle())
}

/** How many rows of a kind the backend shows in the scope. */
export async function countRows(
  client: SupabaseClient,
  table: string,
  scope: { column: string; value: string },
): Promise<number> {
  const result = await client.from(table).select('id', { count: 'exact', head: true }).eq(scope.column, scope.value)
  if (result.error) throw new BackendCallError(result.error.message, result.status === 0, result.error)
  return result.count ?? 0
}

/**
 * Updates the record with `id`; with a `version`, only while the backend still holds that
 * `updated_at`, so the check and the write are one request. Null when no row was updated.
 */
export async function updateRecord(
  client: SupabaseClient,
  table: string,
  id: string,
  values: DataRecord,
  version: string | null = null,
): Promise<DataRecord | null> {
  let request = client.from(table).update(values).eq('id', id)
  if (version !== null) request = request.eq('updated_at', version)
  const rows = unwrap<DataRecord[]>(await request.select('*'))
  return rows?.[0] ?? null
}

export async function deleteRecord(client: SupabaseClient, table: string, id: string): Promise<void> {
  unwrap(await client.from(table).delete().eq('id', id))
}

/**
 * One page of a kind's rows in the scope, ordered by `id` and starting after `afterId` (keyset
 * paging: a row deleted between two pages never shifts another out of the result). `changedSince`
 * limits the page to rows updated at or after that time, `changedAfter` to rows of a later
 * version; `columns` narrows what comes back.
 */
export async function readPage(
  client: SupabaseClient,
  table: string,
  scope: { column: string; value: string },
  afterId: string | null,
  size: number,
  options: { changedSince?: string | null; changedAfter?: string; columns?: string; ids?: string[] } = {},
): Promise<DataRecord[]> {
  let request = client
    .from(table)
    .select(options.columns ?? '*')
    .eq(scope.column, scope.value)
  if (afterId !== null) request = request.gt('id', afterId)
  if (options.changedSince) request = request.gte('updated_at', options.changedSince)
  if (options.changedAfter !== undefined) request = request.gt('updated_at', options.changedAfter)
  if (options.ids) request = request.in('id', options.ids)
  const result = await request.order('id', { ascending: true }).limit(size)
  return unwrap<DataRecord[]>(result as unknown as CallResult<DataRecord[]>) ?? []
}

/** The newest `updated_at` among a kind's rows in the scope, as the backend stamped it; null when there are none. */
export async function readNewestVersion(
  client: SupabaseClient,
  table: string,
  scope: { column: string; value: string },
): Promise<string | null> {
  const result = await client
    .from(table)
    .select('updated_at')
    .eq(scope.column, scope.value)
    .order('updated_at', { ascending: false })
    .limit(1)
  const [row] = unwrap<DataRecord[]>(result) ?? []
  return typeof row?.updated_at === 'string' && row.updated_at !== '' ? row.updated_at : null
}
