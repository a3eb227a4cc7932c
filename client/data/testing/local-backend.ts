// Runs the built local backend for data-layer tests: a fresh data folder, a fixed loopback port
// once chosen (so the backend can be stopped and started again at the same address), and an
// administrator of one school signed in through supabase-js.
import { execFileSync, spawn } from 'node:child_process'
import type { ChildProcess } from 'node:child_process'
import { randomUUID } from 'node:crypto'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { createClient } from '@supabase/supabase-js'
import type { SupabaseClient } from '@supabase/supabase-js'

export const backendBinary =
  process.env.TALVO_BACKEND ?? resolve(import.meta.dirname, '../../../build/backend/talvo-backend')

export interface LocalBackend {
  dataDir: string
  url: string
  anonKey: string
  start(): Promise<void>
  stop(): Promise<void>
  close(): Promise<void>
  /** Writes a row as the backend's own operations would, with fresh timestamps. */
  insert(table: string, row: Record<string, unknown>): string
  query(sql: string, ...values: (string | number | null)[]): Record<string, unknown>[]
  signedIn(email: string, password: string): Promise<SupabaseClient>
  /** The running backend's process id (benchmarks read its memory). */
  pid(): number | undefined
}

export interface SchoolAdmin {
  schoolId: string
  userId: string
  email: string
  password: string
  client: SupabaseClient
}

/** `args` go to every start, e.g. `--client-origin` for pages of another origin. */
export async function startLocalBackend(args: string[] = []): Promise<LocalBackend> {
  const dataDir = mkdtempSync(join(tmpdir(), 'talvo-data-backend-'))
  let child: ChildProcess | null = null
  let listen = '127.0.0.1:0'
  let database: DatabaseSync | null = null
  const db = () => {
    if (!database) {
      database = new DatabaseSync(join(dataDir, 'talvo.db'))
      // The backend writes to the same file; wait for its locks as it waits for ours.
      database.exec('PRAGMA busy_timeout = 5000')
    }
    return database
  }

  const backend: LocalBackend = {
    dataDir,
    url: '',
    anonKey: '',
    async start() {
      if (child) return
      // No request log: test and benchmark output stays readable (a later `--request-log` in `args` wins).
      const started = spawn(backendBinary, ['--data', dataDir, '--listen', listen, '--request-log', 'off', ...args], {
        stdio: ['ignore', 'pipe', 'inherit'],
      })
      child = started
      const line = await new Promise<string>((done, fail) => {
        let buffer = ''
        started.stdout?.on('data', (chunk: Buffer) => {
          buffer += chunk.toString()
          const end = buffer.indexOf('\n')
          if (end >= 0) done(buffer.slice(0, end))
        })
        started.once('exit', (code) => fail(new Error(`backend exited with status ${code}`)))
      })
      const { url, anon_key } = JSON.parse(line) as { url: string; anon_key: string }
      backend.url = url
      backend.anonKey = anon_key
      listen = new URL(url).host
    },
    async stop() {
      const running = child
      child = null
      if (!running || running.exitCode !== null) return
      const exited = new Promise((done) => running.once('exit', done))
      running.kill('SIGTERM')
      await exited
    },
    async close() {
      database?.close()
      await backend.stop()
      rmSync(dataDir, { recursive: true, force: true })
    },
    insert(table, row) {
      // In the backend's own notation, as every row it writes carries.
      const now = new Date().toISOString().replace('Z', '000+00:00')
      const record: Record<string, unknown> = { id: randomUUID(), created_at: now, updated_at: now, ...row }
      const columns = Object.keys(record)
      db()
        .prepare(
          `INSERT INTO "${table}" (${columns.map((c) => `"${c}"`).join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`,
        )
        .run(...(columns.map((c) => record[c]) as (string | number | null)[]))
      return String(record.id)
    },
    query(sql, ...values) {
      return db()
        .prepare(sql)
        .all(...values)
    },
    pid() {
      return child?.pid
    },
    async signedIn(email, password) {
      const client = createClient(backend.url, backend.anonKey, {
        auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
      })
      const { error } = await client.auth.signInWithPassword({ email, password })
      if (error) throw error
      return client
    },
  }
  await backend.start()
  return backend
}

/** A school with a signed-in administrator, as school registration leaves it. */
export async function createSchoolAdmin(backend: LocalBackend, name: string): Promise<SchoolAdmin> {
  const email = `${name.toLowerCase().replace(/\W+/g, '-')}-${randomUUID().slice(0, 8)}@example.org`
  const password = 'correct horse 1'
  const signup = createClient(backend.url, backend.anonKey, {
    auth: { persistSession: false, autoRefreshToken: false },
  })
  const { data, error } = await signup.auth.signUp({ email, password })
  if (error || !data.user) throw error ?? new Error('no user')
  const schoolId = backend.insert('schools', { name })
  backend.insert('profiles', {
    id: data.user.id,
    full_name: `${name} admin`,
    email,
    role: 'admin',
    school_id: schoolId,
  })
  return { schoolId, userId: data.user.id, email, password, client: await backend.signedIn(email, password) }
}

export interface DemoSchool {
  schoolId: string
  adminEmail: string
  password: string
  /** Every login of the school, with its role. */
  accounts: { role: string; email: string }[]
}

/** Loads the demonstration school (`large`: the benchmark school) and names its administrator. */
export function loadDemoSchool(backend: LocalBackend, large: boolean): DemoSchool {
  const password = 'benchmark password 1'
  const output = execFileSync(backendBinary, ['demo', ...(large ? ['--large'] : []), '--data', backend.dataDir], {
    env: { ...process.env, TALVO_DEMO_PASSWORD: password },
    maxBuffer: 64 * 1024 * 1024,
  })
  const demo = JSON.parse(output.toString()) as { school_id: string; accounts: { role: string; email: string }[] }
  const admin = demo.accounts.find((account) => account.role === 'admin')
  if (!admin) throw new Error('the demonstration school has no administrator')
  return { schoolId: demo.school_id, adminEmail: admin.email, password, accounts: demo.accounts }
}
