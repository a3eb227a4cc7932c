// Code a test runs inside a page, kept as a typed module (checked like any other) instead of
// strings: the module exports one object of async actions; it is bundled once per run (see
// builds.ts), injected into the page, and each action is then called with typed input and result.
import { readFile, writeFile } from 'node:fs/promises'
import { join, relative } from 'node:path'
import { build } from 'vite'
import { buildKey, cached, repoRoot } from './builds.ts'
import type { Session } from './webdriver.ts'

type Actions = Record<string, (input: never) => Promise<unknown>>

const GLOBAL = '__talvoPageModule'

/** Bundles `entry` (a file exporting `exportName`) into one script that sets it on the window. */
async function pageBundle(entry: string, exportName: string): Promise<string> {
  const name = relative(repoRoot, entry)
  const folder = await cached(
    'page-module',
    buildKey({ name, exportName }, ['client', 'e2e/desktop/pages', 'e2e/browser/pages', name], ['client/dist']),
    async (scratch) => {
      const shim = join(scratch, 'entry.ts')
      await writeFile(
        shim,
        `import { ${exportName} as actions } from ${JSON.stringify(entry)}\nObject.assign(window, { ${GLOBAL}: actions })\n`,
      )
      await build({
        configFile: false,
        root: repoRoot,
        logLevel: 'error',
        publicDir: false,
        build: {
          outDir: join(scratch, 'out'),
          minify: false,
          lib: { entry: shim, formats: ['iife'], name: 'talvoPageModule', fileName: () => 'page.js' },
        },
      })
    },
  )
  return readFile(join(folder, 'out', 'page.js'), 'utf8')
}

export type PageModule<A extends Actions> = {
  /** Calls one action in the page and returns its result; its error comes back as an Error. */
  call: <K extends keyof A & string>(name: K, input: Parameters<A[K]>[0]) => Promise<Awaited<ReturnType<A[K]>>>
}

/** Injects the module into the page now shown in `session` (again after each navigation). */
export async function loadPageModule<A extends Actions>(
  session: Session,
  entry: string,
  exportName: string,
): Promise<PageModule<A>> {
  await session.execute(await pageBundle(entry, exportName))
  return {
    async call<K extends keyof A & string>(name: K, input: Parameters<A[K]>[0]): Promise<Awaited<ReturnType<A[K]>>> {
      const outcome = await session.executeAsync<{ ok: boolean; value?: unknown; error?: string }>(
        `const [name, input, done] = arguments;
         Promise.resolve()
           .then(() => window.${GLOBAL}[name](input))
           .then(
             (value) => done({ ok: true, value: value === undefined ? null : value }),
             (error) => done({ ok: false, error: String((error && error.message) || error) }));`,
        name,
        input,
      )
      if (!outcome.ok) throw new Error(`${name} in the page: ${outcome.error}`)
      return outcome.value as Awaited<ReturnType<A[K]>>
    },
  }
}
