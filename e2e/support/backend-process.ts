// Starts the built local backend as a child process, the one way every suite does: it binds the
// address it is given (127.0.0.1:0 for a port of its own choosing) and its first line of output
// names the address it got and its public key.
import { spawn, type ChildProcess } from 'node:child_process'
import { resolve } from 'node:path'
import { stopProcess } from './xvfb.ts'

export const backendBinary =
  process.env.TALVO_BACKEND ?? resolve(import.meta.dirname, '../../build/backend/talvo-backend')

export type BackendProcess = {
  child: ChildProcess
  url: string
  anonKey: string
  /** The address it listens on (host:port), to start it again at the same one. */
  listen: string
  stop: () => Promise<void>
}

/** `args` are the backend's flags besides `--listen`, which defaults to a port of its own. */
export function spawnBackend(args: string[], listen = '127.0.0.1:0'): Promise<BackendProcess> {
  // No request log unless a test asks for one (a later `--request-log` in `args` wins): suite output stays readable.
  const child = spawn(backendBinary, ['--request-log', 'off', ...args, '--listen', listen], {
    stdio: ['ignore', 'pipe', 'inherit'],
  })
  return new Promise((ready, fail) => {
    let buffer = ''
    child.stdout.on('data', (chunk: Buffer) => {
      if (buffer.includes('\n')) return
      buffer += chunk.toString()
      const end = buffer.indexOf('\n')
      if (end < 0) return
      const line = buffer.slice(0, end)
      try {
        const { url, anon_key: anonKey } = JSON.parse(line) as { url: string; anon_key: string }
        ready({ child, url, anonKey, listen: new URL(url).host, stop: () => stopBackendProcess(child) })
      } catch {
        child.kill('SIGKILL')
        fail(new Error(`the backend's first line does not name its address: ${line}`))
      }
    })
    child.once('exit', (code, signal) => fail(new Error(`the backend exited early (${signal ?? `status ${code}`})`)))
  })
}

/** Ends the backend with SIGTERM (SIGKILL should it hang) and waits for it to go. */
export const stopBackendProcess = (child: ChildProcess): Promise<void> => stopProcess(child)
