// A desktop host built for the update tests, in a build folder of its own so the main build
// keeps the product's endpoint and key: its endpoint is a test host name reached through a
// loopback proxy, it checks installers against a minisign key made for the tests, and it
// trusts the test certificate it finds at a fixed path in that folder.
import { execFileSync } from 'node:child_process'
import { existsSync, mkdirSync, readFileSync } from 'node:fs'
import { join, resolve } from 'node:path'

export const updateHostName = 'updates.talvo.test'

export type UpdateTestHost = {
  binary: string
  secretKey: string // the minisign key the host trusts, without a password
  publicKey: string
  caFile: string // the test writes its certificate here before the host runs
}

export function buildUpdateTestHost(): UpdateTestHost {
  const folder = resolve('build/update-e2e')
  const keys = join(folder, 'test-keys')
  const secretKey = join(keys, 'update.key')
  const publicKey = join(keys, 'update.pub')
  const caFile = join(folder, 'test-tls', 'ca.pem')
  mkdirSync(join(folder, 'test-tls'), { recursive: true })
  if (!existsSync(secretKey)) {
    mkdirSync(keys, { recursive: true })
    execFileSync('minisign', ['-G', '-W', '-f', '-p', publicKey, '-s', secretKey], { stdio: 'ignore' })
  }
  const quiet = { stdio: ['ignore', 'ignore', 'inherit'] as ('ignore' | 'inherit')[] }
  execFileSync(
    'cmake',
    [
      '-S',
      '.',
      '-B',
      folder,
      '-G',
      'Ninja',
      '-DCMAKE_BUILD_TYPE=Debug',
      `-DTALVO_UPDATE_ENDPOINT=https://${updateHostName}/downloads/latest.json`,
      `-DTALVO_UPDATE_PUBKEY=${readFileSync(publicKey).toString('base64')}`,
      `-DTALVO_UPDATE_CA_FILE=${caFile}`,
      // The small test client is enough: the tests call the bridge from its page.
      `-DTALVO_CLIENT_DIR=${resolve('host/tests/fixtures/client')}`,
    ],
    quiet,
  )
  execFileSync('cmake', ['--build', folder, '--target', 'talvo-lumenfold', '--parallel'], quiet)
  return { binary: join(folder, 'talvo-lumenfold'), secretKey, publicKey, caFile }
}
