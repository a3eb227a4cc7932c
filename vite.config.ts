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
          // Code that more than one page uses goes into shared files, libraries apart from our own,
          // grouped by the pages that use it and merged up to about 200 KB, instead of one small file
          // per module: a first visit asked for about 75 files before its data. The shared files run
          // their modules in source order, as the separate files did.
          rolldownOptions: {
            output: {
              strictExecutionOrder: true,
              codeSplitting: {
                groups: [
                  {
                    name: 'libraries',
                    test: /node_modules/,
                    minShareCount: 2,
                    entriesAware: true,
                    entriesAwareMergeThreshold: 200_000,
                  },
                  {
                    name: 'shared',
                    test: /[\\/]client[\\/]/,
                    minShareCount: 2,
                    entriesAware: true,
                    entriesAwareMergeThreshold: 200_000,
                  },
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
