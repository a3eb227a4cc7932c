// Builds the web client into a folder of its own with the given backend settings,
// as `npm run build` does for client/dist, without touching client/dist.
import { copyFile, mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises'
import { join, resolve } from 'node:path'
import { createBuilder } from 'vite'

export type BackendSettings = { url: string; publishableKey: string }

const projectRoot = resolve(import.meta.dirname, '..', '..')

export type ClientBuild = { dist: string; remove: () => Promise<void> }

export async function buildClient(settings: BackendSettings): Promise<ClientBuild> {
  // Inside the project (in the ignored build folder): the pre-rendering server bundle
  // resolves its packages from the project's node_modules.
  await mkdir(join(projectRoot, '.output'), { recursive: true })
  const workDir = await mkdtemp(join(projectRoot, '.output', 'e2e-client-'))
  const dist = join(workDir, 'dist')
  const saved = { url: process.env.VITE_SUPABASE_URL, key: process.env.VITE_SUPABASE_PUBLISHABLE_KEY }
  process.env.VITE_SUPABASE_URL = settings.url
  process.env.VITE_SUPABASE_PUBLISHABLE_KEY = settings.publishableKey
  try {
    // The framework pre-renders the document with a preview server that reads the
    // configuration file alone, so the output folders are set in a file of their own.
    const configFile = join(workDir, 'vite.config.mts')
    await writeFile(
      configFile,
      `import project from ${JSON.stringify(join(projectRoot, 'vite.config.ts'))}
export default async (env) => {
  const config = await project(env)
  return {
    ...config,
    root: ${JSON.stringify(projectRoot)},
    logLevel: 'error',
    build: { ...config.build, outDir: ${JSON.stringify(join(workDir, 'output'))} },
    environments: { ...config.environments, client: { build: { outDir: ${JSON.stringify(dist)}, emptyOutDir: true } } },
  }
}
`,
    )
    const builder = await createBuilder({ configFile })
    await builder.buildApp()
  } finally {
    restore('VITE_SUPABASE_URL', saved.url)
    restore('VITE_SUPABASE_PUBLISHABLE_KEY', saved.key)
  }
  // The framework writes the pre-rendered document only as _shell.html.
  await copyFile(join(dist, '_shell.html'), join(dist, 'index.html'))
  return { dist, remove: () => rm(workDir, { recursive: true, force: true }) }
}

function restore(name: string, value: string | undefined): void {
  if (value === undefined) delete process.env[name]
  else process.env[name] = value
}
