// The backend's command line as a newcomer meets it: help, mistakes, and where the data goes.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { spawnSync } from 'node:child_process'
import { existsSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { backendBinary } from './support/backend.ts'

function run(args: string[], env: NodeJS.ProcessEnv = process.env) {
  const result = spawnSync(backendBinary, args, { env, encoding: 'utf8', timeout: 30_000 })
  return { status: result.status, stdout: result.stdout, stderr: result.stderr }
}

const FLAGS = ['--data', '--listen', '--email-confirmation', '--site-url', '--client-origin', '--web-root']
const COMMANDS = ['serve', 'keys', 'demo', 'staff add']

test('help is answered in every usual form and names every command and flag', () => {
  for (const args of [['--help'], ['-h'], ['help'], ['demo', '--help']]) {
    const { status, stdout } = run(args)
    assert.equal(status, 0, args.join(' '))
    for (const word of [...COMMANDS, ...FLAGS]) assert.ok(stdout.includes(word), `${args.join(' ')} mentions ${word}`)
  }
})

test('mistakes on the command line name the mistake and show the usage', () => {
  for (const [args, says] of [
    [['--frobnicate', 'x'], 'unknown flag --frobnicate'],
    [['--listen'], '--listen needs a value'],
    [['stray'], 'unexpected argument "stray"'],
    [['staff', 'remove', 'a@b.c'], 'staff add EMAIL'],
  ] as const) {
    const { status, stderr } = run([...args])
    assert.equal(status, 2, args.join(' '))
    assert.ok(stderr.includes(says), `${args.join(' ')}: ${stderr}`)
    assert.ok(stderr.includes('--email-confirmation'), 'the usage follows')
  }
})

test('without --data the data lives in the user data folder, never the current folder', () => {
  const home = mkdtempSync(join(tmpdir(), 'talvo-home-'))
  const cwd = mkdtempSync(join(tmpdir(), 'talvo-cwd-'))
  try {
    const xdg = join(home, 'xdg')
    const withXdg = spawnSync(backendBinary, ['keys'], {
      cwd,
      env: { ...process.env, HOME: home, XDG_DATA_HOME: xdg },
      encoding: 'utf8',
    })
    assert.equal(withXdg.status, 0, withXdg.stderr)
    assert.ok(existsSync(join(xdg, 'talvo-lumenfold', 'backend', 'secrets.json')))

    const env = { ...process.env, HOME: home }
    delete env.XDG_DATA_HOME
    const withHome = spawnSync(backendBinary, ['keys'], { cwd, env, encoding: 'utf8' })
    assert.equal(withHome.status, 0, withHome.stderr)
    assert.ok(existsSync(join(home, '.local', 'share', 'talvo-lumenfold', 'backend', 'secrets.json')))
    assert.ok(!existsSync(join(cwd, 'talvo-data')))
  } finally {
    rmSync(home, { recursive: true, force: true })
    rmSync(cwd, { recursive: true, force: true })
  }
})
