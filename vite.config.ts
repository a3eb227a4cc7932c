import { defineConfig, loadEnv } from 'vite'
import { tanstackStart } from '@tanstack/react-start/plugin/vite'
import viteReact from '@vitejs/plugin-react'
import tailwindcss from '@tailwindcss/vite'
import { generateServerFunctionId } from './client/tooling/server-operation-ids.ts'

// The client is a single-page build: TanStack Start renders the document shell
// ahead of time and the static files land in client/dist, which the desktop host
// embeds and the local backend serves. The server half of the build only exists
// to render that shell and stays in .output.
export default defineConfig(({ mode }) => {
  const env = loadEnv(mode, process.cwd(), '')
  return {
    publicDir: 'client/public',
    build: { outDir: '.output' },
    environments: {
      client: {
        build: {
          outDir: 'client/dist',
          emptyOutDir: true,
          // Code that more than one page uses goes into two shared files, the libraries and our own, instead
          // of one small file per module: a first visit asked for about 75 files before its data. Two files
          // whose modules import only downward (our code uses the libraries, never the reverse) can never
          // import each other in a cycle, so every file runs after the files it imports and the modules
          // need no wrapping to keep their source order; splitting them further by the pages that use
          // them let merged files import each other, which forced every module into a wrapper that
          // slowed the desktop app's start-up.
          rolldownOptions: {
            output: {
              codeSplitting: {
                groups: [
                  { name: 'libraries', test: /node_modules/, minShareCount: 2 },
                  { name: 'shared', test: /[\\/]client[\\/]/, minShareCount: 2 },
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
