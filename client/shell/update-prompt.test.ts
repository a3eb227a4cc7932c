import { describe, expect, it, vi } from 'vitest'
import { offerUpdate, type FoundUpdate, type UpdateBindings, type UpdateToasts } from './update-prompt'

function recorder() {
  const events: string[] = []
  let action: (() => void) | null = null
  const toasts: UpdateToasts = {
    offer: (text, label, onAction) => {
      events.push(`offer ${text} [${label}]`)
      action = onAction
    },
    loading: (text) => (events.push(`loading ${text}`), 7),
    success: (text, id) => void events.push(`success#${id} ${text}`),
    error: (text, id) => void events.push(`error#${id} ${text}`),
  }
  return { events, toasts, accept: () => action?.() }
}

const found = (downloadAndInstall: () => Promise<unknown>): FoundUpdate => ({ version: '0.6.0', downloadAndInstall })

async function settle() {
  for (let i = 0; i < 5; i += 1) await Promise.resolve()
}

describe('update prompt', () => {
  it.each([
    ['no update', () => Promise.resolve(null)],
    ['a check rejected with a plain string (offline)', () => Promise.reject('error sending request')],
  ])('shows nothing for %s', async (_, check) => {
    const { events, toasts } = recorder()
    await offerUpdate({ check, loadRelaunch: vi.fn() }, toasts)
    expect(events).toEqual([])
  })

  it('offers the found version and installs, then restarts, in one toast', async () => {
    const relaunch = vi.fn(async () => {})
    const bindings: UpdateBindings = {
      check: async () => found(async () => {}),
      loadRelaunch: async () => relaunch,
    }
    const { events, toasts, accept } = recorder()
    await offerUpdate(bindings, toasts)
    expect(events).toEqual(['offer A new version (0.6.0) is available [Update now]'])
    accept()
    await settle()
    expect(events.slice(1)).toEqual(['loading Downloading update…', 'success#7 Update installed — restarting…'])
    expect(relaunch).toHaveBeenCalledTimes(1)
  })

  it.each([
    [
      'a service rejecting with a plain string',
      () => Promise.reject('signature verification failed'),
      async () => async () => {},
      'Update failed',
    ],
    [
      'a restart binding that cannot be loaded',
      async () => {},
      () => Promise.reject(new Error('Failed to fetch module')),
      'Failed to fetch module',
    ],
    [
      'a restart request rejected by the shell',
      async () => {},
      async () => () => Promise.reject('denied'),
      'Update failed',
    ],
  ])('replaces the download toast with an error for %s', async (_, download, loadRelaunch, text) => {
    const { events, toasts, accept } = recorder()
    await offerUpdate({ check: async () => found(download), loadRelaunch }, toasts)
    accept()
    await settle()
    expect(events.at(-1)).toBe(`error#7 ${text}`)
  })
})
