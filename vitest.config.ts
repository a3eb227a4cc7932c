import { defineConfig } from 'vitest/config'

export default defineConfig({
  test: {
    include: ['client/**/*.test.{ts,tsx}'],
    // Processed by Vitest so that tests can stand in for what the build compiles away.
    server: { deps: { inline: [/@tanstack\/(react-start|start-client-core)/] } },
  },
})
