// Starts a private X server for desktop tests, so they never depend on (or disturb)
// a display the machine may have.
import { spawn, type ChildProcess } from 'node:child_process'
import type { Readable } from 'node:stream'

export type Display = { name: string; stop: () => Promise<void> }

export async function startXvfb(): Promise<Display> {
  // -displayfd picks a free display number and writes it to file descriptor 3.
  const server: ChildProcess = spawn(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] },
  )
  const errors: string[] = []
  server.stderr?.on('data', (chunk: Buffer) => errors.push(chunk.toString()))
  const number = await new Promise<string>((resolve, reject) => {
    let text = ''
    ;(server.stdio[3] as Readable).on('data', (chunk: Buffer) => {
      text += chunk.toString()
      if (text.includes('\n')) resolve(text.trim())
    })
    server.once('exit', (code) => reject(new Error(`Xvfb exited (${code}): ${errors.join('')}`)))
  })
  return {
    name: `:${number}`,
    stop: () => stopProcess(server),
  }
}

export function stopProcess(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve()
  return new Promise((resolve) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000)
    child.once('exit', () => {
      clearTimeout(timer)
      resolve()
    })
    child.kill('SIGTERM')
  })
}
