// The local backend serving a client build made for it: the backend starts on a loopback port of
// its own choosing and names its address and public key, the shared client build is written out
// with both, and the backend serves it as the web deployment beside its own interfaces.
import { execFile, type ChildProcess } from 'node:child_process'
import { existsSync, readFileSync } from 'node:fs'
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises'
import { createServer, type AddressInfo } from 'node:net'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { DatabaseSync, type SQLInputValue } from 'node:sqlite'
import { promisify } from 'node:util'
import { backendBinary, spawnBackend } from './backend-process.ts'
import { clientBuildFor } from './builds.ts'

export { backendBinary }

const run = promisify(execFile)
export const repoRoot = resolve(import.meta.dirname, '../..')

/**
 * @deprecated A port found free this way may be taken before it is bound: bind port 0 and read
 * the port the server got instead.
 */
export async function freePort(): Promise<number> {
  const server = createServer()
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done))
  const { port } = server.address() as AddressInfo
  await new Promise((done) => server.close(done))
  return port
}

export interface BackendKeys {
  url: string
  anonKey: string
}

/** The address and key a backend on `listen` would have (its first line says so once started). */
export async function backendKeys(dataDir: string, listen: string): Promise<BackendKeys> {
  const { stdout } = await run(backendBinary, ['keys', '--data', dataDir, '--listen', listen])
  const keys = JSON.parse(stdout) as { url: string; anon_key: string }
  return { url: keys.url, anonKey: keys.anon_key }
}

/** Builds the web client for a backend into a folder of its own (never the checked-in build's). */
export async function buildClient(keys: BackendKeys, outDir: string, extraEnv: Record<string, string> = {}) {
  await clientBuildFor({ url: keys.url, publishableKey: keys.anonKey }, outDir, extraEnv)
}

export interface WebDeployment extends BackendKeys {
  dataDir: string
  demoAccounts: DemoAccount[]
  webRoot: string
  process: ChildProcess
  mail(): Array<{ to: string; type: string; link: string }>
  stop(): Promise<void>
  /** Stops only the server (the data stays), for offline checks; `restart` brings it back. */
  pause(): Promise<void>
  restart(): Promise<void>
  run(args: string[]): Promise<string>
}

export interface DeploymentOptions {
  emailConfirmation?: boolean
  /** Extra settings for the client build (the public web origin, for instance). */
  clientEnv?: Record<string, string>
  /** Origins besides loopback that may call the backend (the desktop shell's private origin). */
  clientOrigins?: string[]
  /** Serve this client build instead of building one. */
  webRoot?: string
  /** Creates the demonstration school first, every account with this password. */
  demoPassword?: string
  /** Runs on the data folder before the server starts (to shape the stored records). */
  prepare?: (dataDir: string) => void | Promise<void>
  /**
   * Per-client attempt limits as the backend's flags (e.g. ["invite_preview=2"]). Suites sign in
   * many times from one address, so every limit is off unless named here.
   */
  rateLimits?: string[]
}

export interface DemoAccount {
  email: string
  name: string
  password: string
  role: string
}

export async function startWebDeployment(options: DeploymentOptions = {}): Promise<WebDeployment> {
  const work = await mkdtemp(join(tmpdir(), 'talvo-web-'))
  const dataDir = join(work, 'data')
  const webRoot = options.webRoot ?? join(work, 'dist')
  await mkdir(dataDir, { recursive: true })
  const flags = [
    '--data',
    dataDir,
    '--web-root',
    webRoot,
    '--email-confirmation',
    options.emailConfirmation ? 'on' : 'off',
    ...(options.clientOrigins ?? []).flatMap((origin) => ['--client-origin', origin]),
    '--rate-limits',
    'off',
    ...(options.rateLimits ?? []).flatMap((limit) => ['--rate-limit', limit]),
  ]
  let demoAccounts: DemoAccount[] = []
  if (options.demoPassword) {
    const { stdout } = await run(backendBinary, ['demo', '--data', dataDir], {
      env: { ...process.env, TALVO_DEMO_PASSWORD: options.demoPassword },
    })
    demoAccounts = (JSON.parse(stdout) as { accounts: DemoAccount[] }).accounts
  }
  await options.prepare?.(dataDir)
  // The server binds a port of its own choosing; the client build, which must name that address,
  // is written once the address is known (until then the web root holds a placeholder document).
  if (!options.webRoot) {
    await mkdir(webRoot, { recursive: true })
    await writeFile(join(webRoot, 'index.html'), '<!doctype html><title>Starting</title>')
  }
  let server = await spawnBackend(flags)
  const { url, anonKey, listen } = server
  try {
    if (!options.webRoot) await buildClient({ url, anonKey }, webRoot, options.clientEnv)
  } catch (error) {
    await server.stop()
    await rm(work, { recursive: true, force: true })
    throw error
  }
  return {
    url,
    anonKey,
    dataDir,
    demoAccounts,
    webRoot,
    get process() {
      return server.child
    },
    mail() {
      const path = join(dataDir, 'mail.jsonl')
      if (!existsSync(path)) return []
      return readFileSync(path, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map((line) => JSON.parse(line))
    },
    async stop() {
      await server.stop()
      await rm(work, { recursive: true, force: true })
    },
    pause: () => server.stop(),
    async restart() {
      // Back on the same address: the client build and the pages already open name it.
      server = await spawnBackend(flags, listen)
    },
    async run(extra: string[]) {
      const { stdout } = await run(backendBinary, [...extra, '--data', dataDir, '--listen', listen])
      return stdout
    },
  }
}

/** The rows a query gives over the backend's own database file, opened read-only for the query. */
export function storedRows<T>(dataDir: string, sql: string, ...values: SQLInputValue[]): T[] {
  const db = new DatabaseSync(join(dataDir, 'talvo.db'), { readOnly: true })
  try {
    return db.prepare(sql).all(...values) as T[]
  } finally {
    db.close()
  }
}
