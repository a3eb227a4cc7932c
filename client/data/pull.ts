import type { SupabaseClient } from '@supabase/supabase-js'
import { backendClient } from '../core/backend/backend-client'
import { deleteRow, getLocalDb, upsertRow } from './local-store'
import { MIRRORED_TABLES } from './mirror-schema'
import type { MirroredTable } from './mirror-schema'
import { readPage } from './record-calls'
import type { SqlDatabase } from './sql'

export const PULL_PAGE_SIZE = 1000

export type PullObserver = (kind: MirroredTable, done: number, total: number) => void

function scopeColumn(kind: MirroredTable): string {
  return kind === 'schools' ? 'id' : 'school_id'
}

/**
 * Removes mirror rows of a completely pulled kind that the backend no longer returns, so records
 * deleted elsewhere disappear here too; rows a pending change still holds stay until it is pushed.
 */
async function dropVanishedRows(db: SqlDatabase, kind: MirroredTable, returned: Set<string>): Promise<void> {
  const local = await db.select<{ id: string }>(`SELECT id FROM ${kind}`)
  const held = await db.select<{ row_id: string }>('SELECT DISTINCT row_id FROM outbox WHERE table_name = ?', [kind])
  const keep = new Set(held.map((row) => row.row_id))
  for (const { id } of local) {
    if (!returned.has(id) && !keep.has(id)) await deleteRow(db, kind, id)
  }
}

async function pullKind(
  db: SqlDatabase,
  client: SupabaseClient,
  kind: MirroredTable,
  schoolId: string,
): Promise<Set<string>> {
  const returned = new Set<string>()
  for (let offset = 0; ; offset += PULL_PAGE_SIZE) {
    let rows
    try {
      rows = await readPage(client, kind, scopeColumn(kind), schoolId, offset, offset + PULL_PAGE_SIZE - 1)
    } catch (error) {
      throw new Error(`Sync failed on ${kind}: ${error instanceof Error ? error.message : String(error)}`)
    }
    for (const row of rows) {
      await upsertRow(db, kind, row)
      returned.add(String(row.id))
    }
    if (rows.length < PULL_PAGE_SIZE) break
  }
  return returned
}

/** Pulls every mirrored kind of the school into the mirror, one kind after another. */
export async function pullAll(
  schoolId: string,
  observer?: PullObserver,
  client: SupabaseClient = backendClient,
): Promise<void> {
  const db = await getLocalDb()
  let done = 0
  // A backend that does not show the school its own record (no session, say) answers every kind
  // with nothing; that emptiness must not clear the mirror.
  let schoolVisible = true
  for (const kind of MIRRORED_TABLES) {
    const returned = await pullKind(db, client, kind, schoolId)
    if (kind === 'schools') schoolVisible = returned.size > 0
    if (schoolVisible) await dropVanishedRows(db, kind, returned)
    done += 1
    observer?.(kind, done, MIRRORED_TABLES.length)
  }
  await db.execute("INSERT OR REPLACE INTO sync_meta (key, value) VALUES ('last_full_sync', ?)", [
    new Date().toISOString(),
  ])
}
