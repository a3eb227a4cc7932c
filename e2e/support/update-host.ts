// A desktop host built for the update tests (in the suites' shared host build folder, so the main
// build keeps the product's endpoint and key): its endpoint is a test host name reached through a
// loopback proxy, it checks installers against a minisign key made for the tests, and it
// trusts the test certificate it finds at a fixed path in that folder.
import { execFileSync } from 'node:child_process'
import { existsSync, mkdirSync, readFileSync } from 'node:fs'
import { join, resolve } from 'node:path'
import { buildDesktopHost, repoRoot } from './builds.ts'

export const updateHostName = 'updates.talvo.test'

export type UpdateTestHost = {
  binary: string
  secretKey: string // the minisign key the host trusts, without a password
  publicKey: string
  caFile: string // the test writes its certificate here before the host runs
  remove: () => Promise<void>
}

export async function buildUpdateTestHost(): Promise<UpdateTestHost> {
  const folder = resolve(repoRoot, 'build/update-e2e')
  const keys = join(folder, 'test-keys')
  const secretKey = join(keys, 'update.key')
  const publicKey = join(keys, 'update.pub')
  const caFile = join(folder, 'test-tls', 'ca.pem')
  mkdirSync(join(folder, 'test-tls'), { recursive: true })
  if (!existsSync(secretKey)) {
    mkdirSync(keys, { recursive: true })
    execFileSync('minisign', ['-G', '-W', '-f', '-p', publicKey, '-s', secretKey], { stdio: 'ignore' })
  }
  const host = await buildDesktopHost({
    updateEndpoint: `https://${updateHostName}/downloads/latest.json`,
    updatePublicKey: readFileSync(publicKey).toString('base64'),
    updateCaFile: caFile,
    // The small test client is enough: the tests call the bridge from its page.
    clientDir: resolve(repoRoot, 'host/tests/fixtures/client'),
  })
  return { ...host, secretKey, publicKey, caFile }
}
