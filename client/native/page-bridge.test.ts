// The bridge object the desktop shell injects into its pages, driven through a stand-in for the
// shell's relay, which answers the page's request events.
import { beforeEach, describe, expect, it } from 'vitest'
import pageScript from '../../host/bridge/page/bridge.js?raw'
import type { TalvoBridge } from './bridge'

type Request = { id: number; cmd: string; args: Record<string, unknown> }
type Answer = { ok: true; value: unknown } | { ok: false; error: string }

// Stands in for the page's window: the script only listens to and dispatches events on it.
type PageWindow = EventTarget & { __TALVO_BRIDGE__?: TalvoBridge }

let page: PageWindow
let requests: Request[]
let answer: (request: Request) => Answer | undefined

function reply(request: Request, result: Answer) {
  page.dispatchEvent(
    new CustomEvent('talvo-bridge:response', { detail: JSON.stringify({ id: request.id, reply: result }) }),
  )
}

function loadBridge(): TalvoBridge {
  new Function('window', pageScript)(page)
  return page.__TALVO_BRIDGE__!
}

beforeEach(() => {
  page = new EventTarget()
  requests = []
  answer = () => undefined
  page.addEventListener('talvo-bridge:request', (event) => {
    const request = JSON.parse((event as CustomEvent<string>).detail) as Request
    requests.push(request)
    const result = answer(request)
    if (result) queueMicrotask(() => reply(request, result))
  })
})

const flush = () => new Promise((resolve) => setTimeout(resolve, 0))

describe('the injected bridge', () => {
  it('resolves with the value and rejects with the plain message', async () => {
    const bridge = loadBridge()
    answer = (request) =>
      request.cmd === 'plugin:app|name'
        ? { ok: true, value: 'Talvo Lumenfold' }
        : { ok: false, error: 'Command plugin:process|exit not allowed by ACL' }
    await expect(bridge.invoke('plugin:app|name')).resolves.toBe('Talvo Lumenfold')
    await expect(bridge.invoke('plugin:process|exit', { code: 0 })).rejects.toBe(
      'Command plugin:process|exit not allowed by ACL',
    )
    expect(requests.map((r) => [r.cmd, r.args])).toEqual([
      ['plugin:app|name', {}],
      ['plugin:process|exit', { code: 0 }],
    ])
  })

  it('hands channel messages on in index order, buffering early ones, and stops after the end', async () => {
    const bridge = loadBridge()
    const batches: unknown[][] = [
      [{ index: 2, message: 'third' }],
      [
        { index: 0, message: 'first' },
        { index: 3, end: true },
      ],
      [{ index: 1, message: 'second' }],
    ]
    answer = (request) => {
      if (request.cmd === 'plugin:__TALVO_CHANNEL__|fetch') return { ok: true, value: batches.shift() }
      return { ok: true, value: null }
    }
    const received: unknown[] = []
    const channel = new bridge.Channel<string>((message) => received.push(message))
    await bridge.invoke('plugin:updater|download', { onEvent: channel })
    for (let i = 0; i < 10; i++) await flush()

    expect(received).toEqual(['first', 'second', 'third'])
    expect(requests.find((r) => r.cmd === 'plugin:updater|download')?.args).toEqual({
      onEvent: `__CHANNEL__:${channel.id}`,
    })
    // Three fetches, then none: the channel's callback id was released at its end.
    expect(requests.filter((r) => r.cmd === 'plugin:__TALVO_CHANNEL__|fetch')).toHaveLength(3)
  })

  it('closes a resource handle by its id and cannot be replaced by the page', async () => {
    const bridge = loadBridge()
    answer = () => ({ ok: true, value: null })
    await new bridge.Resource(7).close()
    expect(requests.at(-1)).toMatchObject({ cmd: 'plugin:resources|close', args: { rid: 7 } })
    expect(() => {
      ;(page as { __TALVO_BRIDGE__?: unknown }).__TALVO_BRIDGE__ = {}
    }).toThrow()
    expect(page.__TALVO_BRIDGE__).toBe(bridge)
  })
})
