// The data layer's own code running in the real desktop host's page (the bundle of
// client/data/bench/host-entry.ts): inject it, sign it in, and run its functions from a test.
import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import type { LocalBackend, SchoolAdmin } from '../../client/data/testing/local-backend.ts'
import type { Session } from './webdriver.ts'

let bundle: string | null = null

// Builds the bundle into a folder of this process's own, as suites run side by side; other
// builds of the project may be under way meanwhile, which Vite's project lock would refuse.
function dataLayerBundle(): string {
  if (bundle !== null) return bundle
  const folder = mkdtempSync(join(tmpdir(), 'talvo-data-layer-'))
  try {
    execFileSync(
      'npx',
      ['vite', 'build', '--config', 'client/data/bench/host-bundle.config.ts', '--outDir', folder, '--bypass-lock'],
      {
        cwd: resolve(import.meta.dirname, '../..'),
        stdio: 'ignore',
      },
    )
    bundle = readFileSync(join(folder, 'host-entry.js'), 'utf8')
    return bundle
  } finally {
    rmSync(folder, { recursive: true, force: true })
  }
}

// Runs `body` in the page with `d` (the data layer) and `input`; its result or error comes back.
export async function inPage<T>(session: Session, body: string, input: unknown = {}): Promise<T> {
  const outcome = await session.executeAsync<{ ok: boolean; value?: T; error?: string }>(
    `const [input, done] = arguments;
     const d = window.__talvoData;
     (async () => { ${body} })().then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error: String((error && error.message) || error) }));`,
    input,
  )
  if (!outcome.ok) throw new Error(outcome.error)
  return outcome.value as T
}

// Injects the data layer and signs it in as the school's administrator, binding its local store.
export async function startDataLayer(session: Session, backend: LocalBackend, school: SchoolAdmin): Promise<void> {
  await session.execute(dataLayerBundle())
  await inPage(
    session,
    `const client = d.createClient(input.url, input.key, { auth: { persistSession: false, autoRefreshToken: false } });
     const { data, error } = await client.auth.signInWithPassword({ email: input.email, password: input.password });
     if (error) throw error;
     window.__client = client;
     d.bindLocalAccount(data.user.id);`,
    { url: backend.url, key: backend.anonKey, email: school.email, password: school.password },
  )
}

// One sync run as the engine makes it: push, then pull; the push's result comes back.
export const syncInPage = (session: Session, schoolId: string) =>
  inPage<{ pushed: number; conflicts: number; failed: number }>(
    session,
    `const result = await d.pushOutbox(window.__client);
     await d.pullAll(input.schoolId, undefined, window.__client);
     return result;`,
    { schoolId },
  )
