// The data layer's own code running in the real desktop host's page (the bundle of
// client/data/bench/host-entry.ts): inject it, sign it in, and run its functions from a test.
import type { LocalBackend, SchoolAdmin } from '../../client/data/testing/local-backend.ts'
import { dataLayerBundle } from './builds.ts'
import type { Session } from './webdriver.ts'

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
  await session.execute(await dataLayerBundle())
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
