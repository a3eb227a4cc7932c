// Builds the web client into a folder of its own with the given backend settings, as
// `npm run build` does for client/dist, without touching client/dist: the shared build (see
// builds.ts) with these settings written in.
import { mkdir, mkdtemp, rm } from 'node:fs/promises'
import { join } from 'node:path'
import { buildCacheDir, clientBuildFor, type BackendSettings } from './builds.ts'

export type { BackendSettings }

export type ClientBuild = { dist: string; remove: () => Promise<void> }

export async function buildClient(settings: BackendSettings): Promise<ClientBuild> {
  await mkdir(buildCacheDir, { recursive: true })
  const workDir = await mkdtemp(join(buildCacheDir, 'client-for-'))
  const dist = join(workDir, 'dist')
  await clientBuildFor(settings, dist)
  return { dist, remove: () => rm(workDir, { recursive: true, force: true }) }
}
