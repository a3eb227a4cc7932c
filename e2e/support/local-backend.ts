// Starts the built local backend on a loopback port of its own with a fresh data folder.
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createClient, type SupabaseClient } from '@supabase/supabase-js'
import { backendBinary, spawnBackend } from './backend-process.ts'

export { backendBinary }

export type LocalBackend = {
  url: string
  anonKey: string
  /** A supabase-js client of its own that keeps its session in memory. */
  client: () => SupabaseClient
  stop: () => Promise<void>
}

export async function startLocalBackend(): Promise<LocalBackend> {
  const dataDir = await mkdtemp(join(tmpdir(), 'talvo-backend-'))
  // Suites sign in many times from one address: the per-client limits are off.
  const server = await spawnBackend(['--data', dataDir, '--rate-limits', 'off']).catch(async (error: unknown) => {
    await rm(dataDir, { recursive: true, force: true })
    throw error
  })
  const { url, anonKey } = server
  return {
    url,
    anonKey,
    client: () =>
      createClient(url, anonKey, {
        auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
      }),
    stop: async () => {
      await server.stop()
      await rm(dataDir, { recursive: true, force: true })
    },
  }
}
