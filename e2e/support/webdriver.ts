// A small W3C WebDriver client over fetch, and WebKitWebDriver started on a free
// loopback port.
import { spawn, type ChildProcess } from 'node:child_process'
import { createServer } from 'node:net'
import { waitUntil } from './wait.ts'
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

// The driver passes its environment on to the program it starts. WebKitWebDriver cannot bind a
// port of its own choosing and say which, so it gets one found free; should another process take
// that port first, the driver exits at once and is started again on another.
export async function startWebKitWebDriver(env: NodeJS.ProcessEnv): Promise<Driver> {
  for (let attempt = 1; ; attempt++) {
    const port = await freePort()
    const child: ChildProcess = spawn('WebKitWebDriver', [`--port=${port}`, '--host=local'], {
      env,
      stdio: ['ignore', 'ignore', 'inherit'],
    })
    const url = `http://127.0.0.1:${port}`
    const state = await waitUntil(
      async () => (child.exitCode !== null ? 'exited' : (await fetch(`${url}/status`)).ok && 'ready'),
      'WebKitWebDriver to answer',
      { timeoutMs: 20_000 },
    ).catch(async (error: unknown) => {
      await stopProcess(child)
      throw error
    })
    if (state === 'ready') return { url, stop: () => stopProcess(child) }
    if (attempt >= 3) throw new Error(`WebKitWebDriver exited with ${child.exitCode} on port ${port}`)
  }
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
  // The program has one window, whose web view it replaces when an account signs out (a new web
  // process for the next one): a command that finds its view gone follows the window to the new one.
  const inWindow = async <T>(method: string, path: string, body?: unknown): Promise<T> => {
    try {
      return await command<T>(method, `${base}${path}`, body)
    } catch (error) {
      if (!(error instanceof WebDriverError) || !error.message.includes('no such window')) throw error
      const handles = await command<string[]>('GET', `${base}/window/handles`)
      if (handles.length !== 1) throw error
      await command('POST', `${base}/window`, { handle: handles[0] })
      return command<T>(method, `${base}${path}`, body)
    }
  }
  return {
    id: created.sessionId,
    title: () => inWindow('GET', '/title'),
    url: () => inWindow('GET', '/url'),
    navigate: async (url) => {
      await inWindow('POST', '/url', { url })
    },
    windowRect: () => inWindow('GET', '/window/rect'),
    setWindowRect: (rect) => inWindow('POST', '/window/rect', rect),
    execute: (script, ...args) => inWindow('POST', '/execute/sync', { script, args }),
    executeAsync: (script, ...args) => inWindow('POST', '/execute/async', { script, args }),
    close: async () => {
      // Ending the session closes the window; the program may be gone before it answers.
      await command('DELETE', base).catch((error: unknown) => {
        if (!(error instanceof WebDriverError)) throw error
      })
    },
  }
}
