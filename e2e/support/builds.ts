// The builds the end-to-end suites need, each made once and shared by every suite (the suites run
// as separate processes, so the sharing goes through the ignored build folder under a lock):
//
// - the web client: built once per set of build settings with stand-in backend settings, then
//   copied for each backend with its address and public key written in place of the stand-ins;
// - the data layer's page bundle;
// - the desktop host: one build folder for every suite, so only the embedded client and the
//   settings a suite changes are rebuilt, never the whole program.
//
// A cached build is keyed by its settings and by the size and time of every source file it
// reads, so an edit to the client is never tested against an old build.
import { execFile } from 'node:child_process'
import { createHash } from 'node:crypto'
import { existsSync, readdirSync, statSync, utimesSync } from 'node:fs'
import { chmod, copyFile, mkdir, mkdtemp, readFile, readdir, rename, rm, writeFile } from 'node:fs/promises'
import { extname, join, relative, resolve } from 'node:path'
import { promisify } from 'node:util'
import { waitUntil } from './wait.ts'

const run = promisify(execFile)
export const repoRoot = resolve(import.meta.dirname, '..', '..')
/** Where shared builds live; scripts/test.sh may point every suite of a run at one folder. */
export const buildCacheDir = resolve(process.env.TALVO_E2E_BUILDS ?? join(repoRoot, 'build', 'e2e-builds'))

export type BackendSettings = { url: string; publishableKey: string }

// What the shared client build carries in place of a backend's settings. Neither can occur in
// the client's own code, and both survive minifying as the string literals they are.
const STAND_IN: BackendSettings = {
  url: 'http://talvo-e2e-backend.invalid',
  publishableKey: 'talvo-e2e-publishable-key-stand-in',
}

// Files of a client build that may carry the backend settings.
const TEXT_FILES = new Set(['.html', '.js', '.mjs', '.css', '.json', '.txt', '.map', '.webmanifest', '.svg', '.xml'])

// ---------------------------------------------------------------------------------------------
// Locks and keys

const LOCK_TIMEOUT_MS = 30 * 60_000

function processAlive(pid: number): boolean {
  try {
    process.kill(pid, 0)
    return true
  } catch (error) {
    return (error as NodeJS.ErrnoException).code === 'EPERM'
  }
}

/** Runs `body` holding a lock shared by every process on the machine (a folder made atomically). */
export async function withLock<T>(name: string, body: () => Promise<T>): Promise<T> {
  await mkdir(buildCacheDir, { recursive: true })
  const lock = join(buildCacheDir, `${name}.lock`)
  await waitUntil(
    async () => {
      try {
        await mkdir(lock)
        await writeFile(join(lock, 'pid'), String(process.pid))
        return true
      } catch (error) {
        if ((error as NodeJS.ErrnoException).code !== 'EEXIST') throw error
        // A holder that died (a killed run) leaves its lock behind: take it over.
        const holder = Number(await readFile(join(lock, 'pid'), 'utf8').catch(() => ''))
        if (holder > 0 && !processAlive(holder)) await rm(lock, { recursive: true, force: true })
        return false
      }
    },
    `the build lock ${lock}`,
    { timeoutMs: LOCK_TIMEOUT_MS, intervalMs: 250 },
  )
  try {
    return await body()
  } finally {
    await rm(lock, { recursive: true, force: true })
  }
}

function listFiles(path: string, skip: Set<string>, into: string[]): void {
  if (!existsSync(path)) return
  if (!statSync(path).isDirectory()) {
    into.push(path)
    return
  }
  for (const entry of readdirSync(path, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
    const child = join(path, entry.name)
    // Tests are never part of a build.
    if (skip.has(relative(repoRoot, child)) || /\.test\.tsx?$/.test(entry.name)) continue
    if (entry.isDirectory()) listFiles(child, skip, into)
    else if (entry.isFile()) into.push(child)
  }
}

/** A key for `settings` and the present state of the files under `sources` (besides `skip`). */
export function buildKey(settings: unknown, sources: string[], skip: string[] = []): string {
  const hash = createHash('sha256').update(JSON.stringify(settings))
  const files: string[] = []
  for (const source of sources) listFiles(join(repoRoot, source), new Set(skip), files)
  for (const file of files) {
    const { size, mtimeMs } = statSync(file)
    hash.update(`${relative(repoRoot, file)}\0${size}\0${mtimeMs}\n`)
  }
  return hash.digest('hex').slice(0, 24)
}

// What the client build reads besides its own folder.
const CLIENT_SOURCES = ['client', 'vite.config.ts', 'tsconfig.json', 'package-lock.json']
const CLIENT_SKIP = ['client/dist']

// Builds of older sources are kept a day (a run still under way may use one), then removed.
async function pruneStale(kind: string): Promise<void> {
  const dayAgo = Date.now() - 24 * 3600_000
  for (const entry of await readdir(buildCacheDir, { withFileTypes: true })) {
    if (!entry.isDirectory() || !entry.name.startsWith(`${kind}-`) || entry.name.endsWith('.lock')) continue
    const path = join(buildCacheDir, entry.name)
    if (statSync(path).mtimeMs < dayAgo) await rm(path, { recursive: true, force: true })
  }
}

/** Makes `folder` once per key: later callers, in this process or another, find it made. */
export async function cached(kind: string, key: string, make: (folder: string) => Promise<void>): Promise<string> {
  const folder = join(buildCacheDir, `${kind}-${key}`)
  const done = join(folder, '.complete')
  const found = () => {
    if (!existsSync(done)) return false
    // Marks it as in use, so pruning keeps it.
    const now = new Date()
    utimesSync(folder, now, now)
    return true
  }
  if (found()) return folder
  return withLock(`${kind}-${key}`, async () => {
    if (found()) return folder
    const scratch = await mkdtemp(join(buildCacheDir, `.${kind}-`))
    try {
      await make(scratch)
      await writeFile(join(scratch, '.complete'), '')
      await rm(folder, { recursive: true, force: true })
      await rename(scratch, folder)
    } finally {
      await rm(scratch, { recursive: true, force: true })
    }
    await pruneStale(kind)
    return folder
  })
}

// ---------------------------------------------------------------------------------------------
// The web client

// The build's own variables (the public web origin, say) besides the backend settings.
function clientBuildEnv(extraEnv: Record<string, string>): Record<string, string> {
  const env: Record<string, string> = {}
  for (const [name, value] of Object.entries(process.env))
    if (name.startsWith('VITE_') && value !== undefined) env[name] = value
  return { ...env, ...extraEnv }
}

async function viteBuildClient(outDir: string, env: Record<string, string>): Promise<void> {
  // The pre-rendering server bundle resolves its packages from the project's node_modules, so
  // it is built inside the project, in a folder of its own as builds may run side by side; the
  // framework's preview server reads the configuration file alone, so the folders are set there.
  await mkdir(join(repoRoot, '.output'), { recursive: true })
  const workDir = await mkdtemp(join(repoRoot, '.output', 'e2e-client-'))
  const configFile = join(workDir, 'vite.config.mts')
  await writeFile(
    configFile,
    `import project from ${JSON.stringify(join(repoRoot, 'vite.config.ts'))}
export default async (env) => {
  const config = await project(env)
  return {
    ...config,
    root: ${JSON.stringify(repoRoot)},
    logLevel: 'error',
    build: { ...config.build, outDir: ${JSON.stringify(join(workDir, 'output'))} },
    environments: {
      ...config.environments,
      client: {
        ...config.environments.client,
        build: { ...config.environments.client.build, outDir: ${JSON.stringify(outDir)}, emptyOutDir: true },
      },
    },
  }
}
`,
  )
  const script = `
    const { createBuilder } = await import('vite')
    const builder = await createBuilder({ configFile: ${JSON.stringify(configFile)} })
    await builder.buildApp()
  `
  try {
    await run(process.execPath, ['--input-type=module', '-e', script], {
      cwd: repoRoot,
      env: { ...process.env, ...env },
      maxBuffer: 64 * 1024 * 1024,
    })
  } finally {
    await rm(workDir, { recursive: true, force: true })
  }
  // The framework writes the pre-rendered document only as _shell.html.
  await copyFile(join(outDir, '_shell.html'), join(outDir, 'index.html'))
}

/** The shared client build for these build variables, with the stand-in backend settings. */
export async function sharedClientBuild(extraEnv: Record<string, string> = {}): Promise<string> {
  const env = {
    ...clientBuildEnv(extraEnv),
    VITE_SUPABASE_URL: STAND_IN.url,
    SUPABASE_URL: STAND_IN.url,
    VITE_SUPABASE_PUBLISHABLE_KEY: STAND_IN.publishableKey,
    SUPABASE_PUBLISHABLE_KEY: STAND_IN.publishableKey,
  }
  const folder = await cached('client', buildKey(env, CLIENT_SOURCES, CLIENT_SKIP), async (scratch) => {
    await viteBuildClient(join(scratch, 'dist'), env)
  })
  return join(folder, 'dist')
}

async function copyWithSettings(from: string, to: string, settings: BackendSettings): Promise<number> {
  await mkdir(to, { recursive: true })
  let replaced = 0
  for (const entry of await readdir(from, { withFileTypes: true })) {
    const source = join(from, entry.name)
    const target = join(to, entry.name)
    if (entry.isDirectory()) {
      replaced += await copyWithSettings(source, target, settings)
    } else if (TEXT_FILES.has(extname(entry.name))) {
      const text = await readFile(source, 'utf8')
      const written = text
        .replaceAll(STAND_IN.url, settings.url)
        .replaceAll(STAND_IN.publishableKey, settings.publishableKey)
      if (written !== text) replaced++
      await writeFile(target, written)
    } else {
      await copyFile(source, target)
    }
  }
  return replaced
}

/**
 * Writes the client build for a backend into `outDir` (made if missing; files already there
 * are replaced): the shared build with the backend's address and key in place of the stand-ins.
 */
export async function clientBuildFor(
  settings: BackendSettings,
  outDir: string,
  extraEnv: Record<string, string> = {},
): Promise<void> {
  const shared = await sharedClientBuild(extraEnv)
  if ((await copyWithSettings(shared, outDir, settings)) === 0)
    throw new Error(`the client build in ${shared} carries no backend address to set`)
}

// ---------------------------------------------------------------------------------------------
// The data layer's page bundle

/** The data layer bundled for injecting into a page (client/data/bench/host-entry.ts). */
export async function dataLayerBundle(): Promise<string> {
  const folder = await cached('data-layer', buildKey('data-layer', CLIENT_SOURCES, CLIENT_SKIP), async (scratch) => {
    // --bypass-lock: other builds of the project may be under way meanwhile.
    await run(
      'npx',
      [
        '--no-install',
        'vite',
        'build',
        '--config',
        'client/data/bench/host-bundle.config.ts',
        '--outDir',
        scratch,
        '--bypass-lock',
        '--logLevel',
        'error',
      ],
      { cwd: repoRoot, maxBuffer: 64 * 1024 * 1024 },
    )
  })
  return readFile(join(folder, 'host-entry.js'), 'utf8')
}

// ---------------------------------------------------------------------------------------------
// The desktop host

export type HostSettings = {
  /** The client build to embed (the project's client/dist when absent). */
  clientDir?: string
  updateEndpoint?: string
  updatePublicKey?: string
  updateCaFile?: string
}

export type HostBuild = { binary: string; remove: () => Promise<void> }

const HOST_BUILD_DIR = join(buildCacheDir, 'desktop-host')

// Each setting a suite leaves out goes back to the project's default (-U drops the cached value).
function hostCacheArgs(settings: HostSettings): string[] {
  const entries: [string, string | undefined][] = [
    ['TALVO_CLIENT_DIR', settings.clientDir],
    ['TALVO_UPDATE_ENDPOINT', settings.updateEndpoint],
    ['TALVO_UPDATE_PUBKEY', settings.updatePublicKey],
    ['TALVO_UPDATE_CA_FILE', settings.updateCaFile],
  ]
  return entries.map(([name, value]) => (value === undefined ? `-U${name}` : `-D${name}=${value}`))
}

/**
 * Builds the desktop host with these settings in the one shared build folder and copies the
 * program out, so a suite keeps its own while the next suite rebuilds what differs for it.
 */
export async function buildDesktopHost(settings: HostSettings = {}): Promise<HostBuild> {
  return withLock('desktop-host', async () => {
    const quiet = { cwd: repoRoot, maxBuffer: 64 * 1024 * 1024 }
    await run('cmake', ['-S', repoRoot, '-B', HOST_BUILD_DIR, '-G', 'Ninja', ...hostCacheArgs(settings)], quiet)
    await run('cmake', ['--build', HOST_BUILD_DIR, '--target', 'talvo-lumenfold'], quiet)
    await mkdir(join(buildCacheDir, 'hosts'), { recursive: true })
    const folder = await mkdtemp(join(buildCacheDir, 'hosts', 'host-'))
    const binary = join(folder, 'talvo-lumenfold')
    await copyFile(join(HOST_BUILD_DIR, 'talvo-lumenfold'), binary)
    await chmod(binary, 0o755)
    return { binary, remove: () => rm(folder, { recursive: true, force: true }) }
  })
}
