// Starts the built local backend on a free loopback port with a fresh data folder.
import { spawn } from 'node:child_process'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { createClient, type SupabaseClient } from '@supabase/supabase-js'
import { stopProcess } from './xvfb.ts'

export const backendBinary = resolve(process.env.TALVO_BACKEND ?? 'build/backend/talvo-backend')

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
  const child = spawn(backendBinary, ['--data', dataDir, '--listen', '127.0.0.1:0', '--rate-limits', 'off'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  })
  // Its first line of output names its address and public key.
  const firstLine = await new Promise<string>((resolveLine, reject) => {
    let buffer = ''
    child.stdout.on('data', (chunk: Buffer) => {
      buffer += chunk.toString()
      const end = buffer.indexOf('\n')
      if (end >= 0) resolveLine(buffer.slice(0, end))
    })
    child.once('exit', (code) => reject(new Error(`the local backend exited with status ${code}`)))
  })
  const { url, anon_key: anonKey } = JSON.parse(firstLine) as { url: string; anon_key: string }
  return {
    url,
    anonKey,
    client: () =>
      createClient(url, anonKey, {
        auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
      }),
    stop: async () => {
      await stopProcess(child)
      await rm(dataDir, { recursive: true, force: true })
    },
  }
}
