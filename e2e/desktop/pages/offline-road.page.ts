// Runs inside the desktop host's page (bundled and injected by the offline test): the data
// layer's own functions, signed in as a school's administrator, with the mirror in the shell's
// SQL service. Each action takes and returns plain values, as WebDriver carries them.
import { createClient, type SupabaseClient } from '@supabase/supabase-js'
import { bindLocalAccount, getLocalDb, localGet, localQuery } from '../../../client/data/store/local-store.ts'
import type { MirroredTable } from '../../../client/data/store/mirror-schema.ts'
import { pushOutbox } from '../../../client/data/sync/outbox.ts'
import { pullAll } from '../../../client/data/sync/pull.ts'
import { saveLocal } from '../../../client/data/hooks/record-roads.ts'

let signedIn: SupabaseClient | null = null

function client(): SupabaseClient {
  if (!signedIn) throw new Error('signIn first')
  return signedIn
}

export type Conflict = { table_name: string; local: Record<string, unknown>; server: Record<string, unknown> }

export const offlineRoad = {
  async signIn(input: { url: string; anonKey: string; email: string; password: string }): Promise<string> {
    const next = createClient(input.url, input.anonKey, {
      auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    })
    const { data, error } = await next.auth.signInWithPassword({ email: input.email, password: input.password })
    if (error || !data.user) throw new Error(error?.message ?? 'no user')
    signedIn = next
    bindLocalAccount(data.user.id)
    return data.user.id
  },

  /** One sync run as the engine makes it: push, then pull; the push's result comes back. */
  async sync(input: { schoolId: string }) {
    const pushed = await pushOutbox(client())
    await pullAll(input.schoolId, undefined, client())
    return pushed
  },

  async save(input: { table: MirroredTable; id?: string; values: Record<string, unknown> }): Promise<string> {
    return saveLocal(input.table, { id: input.id, values: input.values })
  },

  async get(input: { table: MirroredTable; id: string }): Promise<Record<string, unknown> | null> {
    return localGet(input.table, input.id)
  },

  async list(input: { table: MirroredTable; eq?: Record<string, string> }): Promise<Record<string, unknown>[]> {
    return localQuery(input.table, { eq: input.eq })
  },

  /** What waits in the outbox for one record. */
  async waiting(input: { rowId: string }): Promise<{ op: string; attempts: number }[]> {
    return (await getLocalDb()).select<{ op: string; attempts: number }>(
      'SELECT op, attempts FROM outbox WHERE row_id = ? ORDER BY created_at',
      [input.rowId],
    )
  },

  async openConflicts(input: { rowId: string }): Promise<Conflict[]> {
    const rows = await (
      await getLocalDb()
    ).select<{ table_name: string; local_payload: string; server_payload: string }>(
      'SELECT table_name, local_payload, server_payload FROM conflict_log WHERE row_id = ? AND resolved_at IS NULL',
      [input.rowId],
    )
    return rows.map((row) => ({
      table_name: row.table_name,
      local: JSON.parse(row.local_payload) as Record<string, unknown>,
      server: JSON.parse(row.server_payload) as Record<string, unknown>,
    }))
  },
}
