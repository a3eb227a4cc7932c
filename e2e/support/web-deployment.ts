// The local backend serving a client build made for it: a free loopback port is chosen first,
// the backend's public key is read for that address, the client is built with both compiled in,
// and the backend then serves that build as the web deployment beside its own interfaces.
import { spawn, execFile, type ChildProcess } from 'node:child_process'
import { existsSync, readFileSync } from 'node:fs'
import { copyFile, mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises'
import { createServer, type AddressInfo } from 'node:net'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { promisify } from 'node:util'

const run = promisify(execFile)
export const repoRoot = resolve(import.meta.dirname, '../..')
export const backendBinary = process.env.TALVO_BACKEND ?? join(repoRoot, 'build/backend/talvo-backend')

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

export async function backendKeys(dataDir: string, listen: string): Promise<BackendKeys> {
  const { stdout } = await run(backendBinary, ['keys', '--data', dataDir, '--listen', listen])
  const keys = JSON.parse(stdout) as { url: string; anon_key: string }
  return { url: keys.url, anonKey: keys.anon_key }
}

/** Builds the web client for a backend into a folder of its own (never the checked-in build's). */
export async function buildClient(keys: BackendKeys, outDir: string, extraEnv: Record<string, string> = {}) {
  const env = {
    ...process.env,
    SUPABASE_URL: keys.url,
    SUPABASE_PUBLISHABLE_KEY: keys.anonKey,
    VITE_SUPABASE_URL: keys.url,
    VITE_SUPABASE_PUBLISHABLE_KEY: keys.anonKey,
    ...extraEnv,
  }
  // The pre-rendering server bundle also gets a folder of its own, so suites building at the
  // same time do not overwrite each other's; the framework's preview server reads the
  // configuration file alone, so the folders are set in a file.
  await mkdir(join(repoRoot, '.output'), { recursive: true })
  const workDir = await mkdtemp(join(repoRoot, '.output', 'e2e-web-'))
  const configFile = join(workDir, 'vite.config.mts')
  await writeFile(
    configFile,
    `import project from ${JSON.stringify(join(repoRoot, 'vite.config.ts'))}
export default async (env) => {
  const config = await project(env)
  return {
    ...config,
    root: ${JSON.stringify(repoRoot)},
    logLevel: "error",
    build: { ...config.build, outDir: ${JSON.stringify(join(workDir, 'output'))} },
    environments: { ...config.environments, client: { build: { outDir: ${JSON.stringify(outDir)}, emptyOutDir: true } } },
  }
}
`,
  )
  const script = `
    const { createBuilder } = await import("vite");
    const builder = await createBuilder({ configFile: ${JSON.stringify(configFile)} });
    await builder.buildApp();
  `
  try {
    await run(process.execPath, ['--input-type=module', '-e', script], {
      cwd: repoRoot,
      env,
      maxBuffer: 64 * 1024 * 1024,
    })
  } finally {
    await rm(workDir, { recursive: true, force: true })
  }
  await copyFile(join(outDir, '_shell.html'), join(outDir, 'index.html'))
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

function startServer(args: string[]): Promise<ChildProcess> {
  const child = spawn(backendBinary, args, { stdio: ['ignore', 'pipe', 'inherit'] })
  return new Promise((ready, fail) => {
    let buffer = ''
    child.stdout.on('data', (chunk: Buffer) => {
      buffer += chunk.toString()
      if (buffer.includes('\n')) ready(child)
    })
    child.once('exit', (code) => fail(new Error(`the backend exited early with status ${code}`)))
  })
}

async function stopServer(child: ChildProcess) {
  if (child.exitCode !== null || child.signalCode !== null) return
  const exited = new Promise((done) => child.once('exit', done))
  child.kill('SIGTERM')
  await exited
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
  const listen = `127.0.0.1:${await freePort()}`
  const keys = await backendKeys(dataDir, listen)
  if (!options.webRoot) await buildClient(keys, webRoot, options.clientEnv)
  const args = [
    '--data',
    dataDir,
    '--listen',
    listen,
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
    const { stdout } = await run(backendBinary, ['demo', '--data', dataDir, '--listen', listen], {
      env: { ...process.env, TALVO_DEMO_PASSWORD: options.demoPassword },
    })
    demoAccounts = (JSON.parse(stdout) as { accounts: DemoAccount[] }).accounts
  }
  await options.prepare?.(dataDir)
  let child = await startServer(args)
  return {
    ...keys,
    dataDir,
    demoAccounts,
    webRoot,
    get process() {
      return child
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
      await stopServer(child)
      await rm(work, { recursive: true, force: true })
    },
    pause: () => stopServer(child),
    async restart() {
      child = await startServer(args)
    },
    async run(extra: string[]) {
      const { stdout } = await run(backendBinary, [...extra, '--data', dataDir, '--listen', listen])
      return stdout
    },
  }
}
