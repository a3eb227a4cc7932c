import { defineConfig } from 'vite'

// Bundles the data layer's sync code into one script that the in-host benchmark injects.
export default defineConfig({
  publicDir: false,
  build: {
    outDir: 'build/sync-bench',
    emptyOutDir: true,
    minify: false,
    lib: {
      entry: 'client/data/bench/host-entry.ts',
      formats: ['iife'],
      name: 'talvoSyncBench',
      fileName: () => 'host-entry.js',
    },
  },
})
