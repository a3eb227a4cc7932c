import { defineConfig } from 'vitest/config'

// The sync benchmark runs on Vitest's runner but is not part of the test suite.
export default defineConfig({
  test: {
    include: ['client/data/bench/*.bench-run.ts'],
    testTimeout: 10_800_000,
    hookTimeout: 10_800_000,
  },
})
