// Runs the real desktop host for tests: private per-user folders, and the exit
// status of each run recorded by a small wrapper, since WebKitWebDriver starts the
// program itself.
import assert from 'node:assert/strict'
import { chmod, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { newSession, startWebKitWebDriver, type Driver, type Session } from './webdriver.ts'
import { waitUntil } from './wait.ts'
import { startXvfb, type Display } from './xvfb.ts'

export const desktopBinary = resolve(process.env.TALVO_DESKTOP_BINARY ?? 'build/talvo-lumenfold')

export type DesktopHome = {
  folder: string
  env: NodeJS.ProcessEnv
  launcher: string // give this to the driver as the browser binary
  exitStatus: () => Promise<number>
  remove: () => Promise<void>
}

// `binary` is the host to run: the main build's unless a test built its own.
export async function makeDesktopHome(display: string, binary: string = desktopBinary): Promise<DesktopHome> {
  const folder = await mkdtemp(join(tmpdir(), 'talvo-desktop-'))
  const statusFile = join(folder, 'exit-status')
  const launcher = join(folder, 'launch.sh')
  await writeFile(launcher, `#!/bin/sh\nrm -f "${statusFile}"\n"${binary}" "$@"\necho $? > "${statusFile}"\n`)
  await chmod(launcher, 0o755)
  const env: NodeJS.ProcessEnv = {
    PATH: process.env.PATH,
    HOME: folder,
    DISPLAY: display,
    XDG_DATA_HOME: join(folder, 'data'),
    XDG_CONFIG_HOME: join(folder, 'config'),
    XDG_CACHE_HOME: join(folder, 'cache'),
    XDG_RUNTIME_DIR: folder,
    // No accessibility bus on the test display.
    NO_AT_BRIDGE: '1',
  }
  return {
    folder,
    env,
    launcher,
    exitStatus: async () => {
      // The wrapper writes the status line once the program has ended (a missing file: still running).
      const text = await waitUntil(
        async () => {
          const written = await readFile(statusFile, 'utf8')
          return written.endsWith('\n') && written
        },
        'the desktop host to exit',
        { timeoutMs: 15_000 },
      )
      return Number(text.trim())
    },
    // The web view's helper processes may still be writing their caches for a moment.
    remove: () => rm(folder, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 }),
  }
}

// Starts the host, runs `body`, closes the window and checks the program ended with 0.
export async function withHost(
  driver: Driver,
  home: DesktopHome,
  body: (session: Session) => Promise<void>,
  args: string[] = [],
): Promise<void> {
  const session = await newSession(driver, home.launcher, args)
  try {
    await body(session)
  } finally {
    await session.close()
  }
  assert.equal(await home.exitStatus(), 0, 'closing the window ends the program with status 0')
}

export type DesktopRig = { display: Display; home: DesktopHome; driver: Driver }

// What every desktop suite starts: a private X server, fresh per-user folders and
// WebKitWebDriver. `env` adds to the program's environment (a proxy, say).
export async function startDesktopRig(
  binary: string = desktopBinary,
  env: NodeJS.ProcessEnv = {},
): Promise<DesktopRig> {
  const display = await startXvfb()
  let home: DesktopHome | undefined
  try {
    home = await makeDesktopHome(display.name, binary)
    Object.assign(home.env, env)
    return { display, home, driver: await startWebKitWebDriver(home.env) }
  } catch (error) {
    await stopDesktopRig({ display, home })
    throw error
  }
}

export async function stopDesktopRig(rig: Partial<DesktopRig>): Promise<void> {
  await rig.driver?.stop()
  await rig.display?.stop()
  await rig.home?.remove()
}
