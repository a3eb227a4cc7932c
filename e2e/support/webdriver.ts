// A small W3C WebDriver client over fetch, and WebKitWebDriver started on a free
// loopback port.
import { spawn, type ChildProcess } from 'node:child_process'
import { createServer } from 'node:net'
import { stopProcess } from './xvfb.ts'

export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer()
    server.once('error', reject)
    server.listen(0, '127.0.0.1', () => {
      const address = server.address()
      const port = typeof address === 'object' && address !== null ? address.port : 0
      server.close(() => resolve(port))
    })
  })
}

export type Driver = { url: string; stop: () => Promise<void> }

// The driver passes its environment on to the program it starts.
export async function startWebKitWebDriver(env: NodeJS.ProcessEnv): Promise<Driver> {
  const port = await freePort()
  const child: ChildProcess = spawn('WebKitWebDriver', [`--port=${port}`, '--host=local'], {
    env,
    stdio: ['ignore', 'ignore', 'inherit'],
  })
  const url = `http://127.0.0.1:${port}`
  const deadline = Date.now() + 10_000
  for (;;) {
    try {
      const reply = await fetch(`${url}/status`)
      if (reply.ok) break
    } catch {
      // not listening yet
    }
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${child.exitCode}`)
    if (Date.now() > deadline) throw new Error('WebKitWebDriver did not start')
    await new Promise((r) => setTimeout(r, 100))
  }
  return { url, stop: () => stopProcess(child) }
}

export class WebDriverError extends Error {}

async function command<T>(method: string, url: string, body?: unknown): Promise<T> {
  const reply = await fetch(url, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  })
  const payload = (await reply.json()) as { value: T & { error?: string; message?: string } }
  if (!reply.ok) {
    throw new WebDriverError(`${method} ${url}: ${payload.value.error} ${payload.value.message ?? ''}`)
  }
  return payload.value
}

export type Rect = { x: number; y: number; width: number; height: number }

export type Session = {
  id: string
  title: () => Promise<string>
  url: () => Promise<string>
  navigate: (url: string) => Promise<void>
  windowRect: () => Promise<Rect>
  setWindowRect: (rect: Partial<Rect>) => Promise<Rect>
  execute: <T>(script: string, ...args: unknown[]) => Promise<T>
  executeAsync: <T>(script: string, ...args: unknown[]) => Promise<T>
  close: () => Promise<void>
}

export async function newSession(driver: Driver, binary: string, args: string[] = []): Promise<Session> {
  const created = await command<{ sessionId: string }>('POST', `${driver.url}/session`, {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
  })
  const base = `${driver.url}/session/${created.sessionId}`
  return {
    id: created.sessionId,
    title: () => command('GET', `${base}/title`),
    url: () => command('GET', `${base}/url`),
    navigate: async (url) => {
      await command('POST', `${base}/url`, { url })
    },
    windowRect: () => command('GET', `${base}/window/rect`),
    setWindowRect: (rect) => command('POST', `${base}/window/rect`, rect),
    execute: (script, ...args) => command('POST', `${base}/execute/sync`, { script, args }),
    executeAsync: (script, ...args) => command('POST', `${base}/execute/async`, { script, args }),
    close: async () => {
      // Ending the session closes the window; the program may be gone before it answers.
      await command('DELETE', base).catch((error: unknown) => {
        if (!(error instanceof WebDriverError)) throw error
      })
    },
  }
}
