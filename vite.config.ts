import { defineConfig, loadEnv } from 'vite'
import { tanstackStart } from '@tanstack/react-start/plugin/vite'
import viteReact from '@vitejs/plugin-react'
import tailwindcss from '@tailwindcss/vite'
import { generateServerFunctionId } from './client/tooling/server-operation-ids.ts'

// What the bundler tells the chunking about the module graph.
type ModuleGraph = {
  getModuleInfo(id: string): {
    isEntry: boolean
    importers: readonly string[]
    dynamicImporters: readonly string[]
    importedIds: readonly string[]
    dynamicallyImportedIds: readonly string[]
  } | null
}

// The sign-in page's route module, as the router's code splitting names it.
const SIGN_IN_ROUTE = /[\\/]app[\\/]routes[\\/]auth\.tsx\?tsr-split=component$/

/** Every module reached from `roots` through the given imports of each module. */
function reachable(graph: ModuleGraph, roots: string[], dynamic: boolean): Set<string> {
  const reached = new Set<string>()
  const pending = [...roots]
  for (let id = pending.pop(); id !== undefined; id = pending.pop()) {
    if (reached.has(id)) continue
    reached.add(id)
    const info = graph.getModuleInfo(id)
    if (info) pending.push(...info.importedIds, ...(dynamic ? info.dynamicallyImportedIds : []))
  }
  return reached
}

/** The modules the first page runs: the entry's static imports and the sign-in route's. */
function findStartModules(graph: ModuleGraph, anyModule: string): Set<string> {
  const seen = new Set<string>()
  const pending = [anyModule]
  for (let id = pending.shift(); id !== undefined; id = pending.shift()) {
    if (seen.has(id)) continue
    seen.add(id)
    const info = graph.getModuleInfo(id)
    if (info?.isEntry) {
      const signIn = [...reachable(graph, [id], true)].filter((module) => SIGN_IN_ROUTE.test(module))
      return reachable(graph, [id, ...signIn], false)
    }
    if (info) pending.push(...info.importers, ...info.dynamicImporters)
  }
  return new Set()
}

// The client is a single-page build: TanStack Start renders the document shell
// ahead of time and the static files land in client/dist, which the desktop host
// embeds and the local backend serves. The server half of the build only exists
// to render that shell and stays in .output.
export default defineConfig(({ mode }) => {
  const env = loadEnv(mode, process.cwd(), '')
  // Found once per build, on the first module the chunking asks about.
  let start: Set<string> | undefined
  const startModules = (graph: ModuleGraph, id: string) => (start ??= findStartModules(graph, id))
  return {
    publicDir: 'client/public',
    build: { outDir: '.output' },
    environments: {
      client: {
        build: {
          outDir: 'client/dist',
          emptyOutDir: true,
          // The code the sign-in page needs (all the entry imports, and the sign-in route with what it
          // imports) is one file, and the code that more than one other page uses is a second: a first
          // visit asked for about 75 files before its data. Start-up code never imports the later
          // code, so the two files never import each other in a cycle and the modules run unwrapped
          // in their order; files merged by the pages using them imported each other in cycles, which
          // needed every module wrapped to keep its order and slowed the desktop app's start-up.
          rolldownOptions: {
            output: {
              codeSplitting: {
                groups: [
                  { name: (id, graph) => (startModules(graph, id).has(id) ? 'start' : null), priority: 1 },
                  { name: (id, graph) => (startModules(graph, id).has(id) ? null : 'pages'), minShareCount: 2 },
                ],
              },
            },
          },
        },
      },
    },
    // The backend settings fall back to their names without the VITE_ prefix; only
    // these two are compiled in, never any other variable of the build environment.
    define: {
      'import.meta.env.SUPABASE_URL': JSON.stringify(env.SUPABASE_URL ?? ''),
      'import.meta.env.SUPABASE_PUBLISHABLE_KEY': JSON.stringify(env.SUPABASE_PUBLISHABLE_KEY ?? ''),
    },
    plugins: [
      tailwindcss(),
      tanstackStart({
        srcDirectory: 'client',
        start: { entry: 'core/start.ts' },
        router: {
          entry: 'app/router.tsx',
          routesDirectory: 'app/routes',
          generatedRouteTree: 'app/routeTree.gen.ts',
        },
        serverFns: { generateFunctionId: generateServerFunctionId },
        spa: { enabled: true },
      }),
      viteReact(),
    ],
  }
})
