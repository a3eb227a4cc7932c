// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import type { TalvoBridge } from './bridge'
import { check } from './updater'

type Call = { cmd: string; args: Record<string, unknown> }

let calls: Call[]
let replies: Record<string, unknown>

class FakeChannel {
  readonly id = 9
  onmessage: (message: unknown) => void
  constructor(onmessage?: (message: unknown) => void) {
    this.onmessage = onmessage ?? (() => {})
  }
  toJSON() {
    return '__CHANNEL__:9'
  }
}

beforeEach(() => {
  calls = []
  replies = {}
  window.__TALVO_BRIDGE__ = {
    invoke: async (cmd: string, args: Record<string, unknown> = {}) => {
      calls.push({ cmd, args: JSON.parse(JSON.stringify(args)) })
      return replies[cmd] ?? null
    },
    Channel: FakeChannel,
  } as unknown as TalvoBridge
})

afterEach(() => {
  delete window.__TALVO_BRIDGE__
})

describe('update service binding', () => {
  it('gives nothing when the check finds no update, and sends headers as name/value pairs', async () => {
    expect(await check({ headers: { 'X-Trace': '1' }, timeout: 500 })).toBeNull()
    expect(calls).toEqual([{ cmd: 'plugin:updater|check', args: { timeout: 500, headers: [['X-Trace', '1']] } }])
  })

  it('wraps a found update whose operations address it by its handle', async () => {
    replies['plugin:updater|check'] = {
      rid: 4,
      currentVersion: '0.5.0',
      version: '0.6.0',
      date: null,
      body: 'notes',
      rawJson: {},
    }
    replies['plugin:updater|download'] = 11
    const update = (await check())!
    expect([update.available, update.version, update.currentVersion]).toEqual([true, '0.6.0', '0.5.0'])

    await update.downloadAndInstall()
    expect(calls.at(-1)).toEqual({
      cmd: 'plugin:updater|download_and_install',
      args: { onEvent: '__CHANNEL__:9', rid: 4 },
    })

    await expect(update.install()).rejects.toThrow('Update.install called before Update.download')
    await update.download()
    await update.install()
    expect(calls.at(-1)).toEqual({ cmd: 'plugin:updater|install', args: { updateRid: 4, bytesRid: 11 } })
    await update.close()
    expect(calls.at(-1)).toEqual({ cmd: 'plugin:resources|close', args: { rid: 4 } })
  })
})
