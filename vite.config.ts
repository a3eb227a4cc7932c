import { defineConfig } from 'vite'
import { tanstackStart } from '@tanstack/react-start/plugin/vite'
import viteReact from '@vitejs/plugin-react'
import tailwindcss from '@tailwindcss/vite'

// The client is a single-page build: TanStack Start renders the document shell
// ahead of time and the static files land in client/dist, which the desktop host
// embeds and the local backend serves. The server half of the build only exists
// to render that shell and stays in .output.
export default defineConfig({
  publicDir: 'client/public',
  build: { outDir: '.output' },
  environments: {
    client: { build: { outDir: 'client/dist', emptyOutDir: true } },
  },
  plugins: [
    tailwindcss(),
    tanstackStart({
      srcDirectory: 'client',
      router: {
        entry: 'core/router.tsx',
        routesDirectory: 'core/routes',
        generatedRouteTree: 'core/routeTree.gen.ts',
      },
      spa: { enabled: true },
    }),
    viteReact(),
  ],
})
