import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createSyncEngine, syncSuccessText } from './sync-engine'
import type { PushResult } from './outbox'
import type { Reach, SyncProgress } from './sync-engine'

function setup(
  options: {
    desktop?: boolean
    push?: () => Promise<PushResult>
    pull?: (onProgress: (progress: SyncProgress) => void) => Promise<boolean | void>
  } = {},
) {
  const events = new EventTarget()
  const calls = { push: 0, pull: [] as string[], invalidate: 0, success: [] as string[], error: [] as string[] }
  const engine = createSyncEngine({
    isDesktop: () => options.desktop ?? true,
    push: async () => {
      calls.push += 1
      return options.push ? options.push() : { pushed: 0, conflicts: 0, failed: 0 }
    },
    pull: async (school, onProgress) => {
      calls.pull.push(school)
      return options.pull?.(onProgress)
    },
    invalidateAll: () => void (calls.invalidate += 1),
    notifySuccess: (text) => calls.success.push(text),
    notifyError: (text) => calls.error.push(text),
    events,
    intervalMs: 1000,
  })
  return { engine, events, calls }
}

beforeEach(() => vi.useFakeTimers())
afterEach(() => vi.useRealTimers())

describe('syncSuccessText', () => {
  it.each([
    [{ pushed: 1, conflicts: 1, failed: 0 }, 'Synced: 1 change(s) pushed, 1 conflict(s) need review'],
    [{ pushed: 2, conflicts: 0, failed: 3 }, 'Synced: 2 change(s) pushed'],
    [{ pushed: 0, conflicts: 1, failed: 0 }, 'Synced: 0 change(s) pushed, 1 conflict(s) need review'],
    [{ pushed: 0, conflicts: 0, failed: 1 }, null],
  ])('%o reads %s', (result, text) => {
    expect(syncSuccessText(result)).toBe(text)
  })
})

describe('sync engine', () => {
  it('starts one silent first run for two buttons and shares the status', async () => {
    let release: () => void = () => undefined
    const { engine, calls } = setup({ pull: () => new Promise<void>((resolve) => (release = resolve)) })
    engine.attach(null)
    expect(calls.push).toBe(0)
    const detachA = engine.attach('school-1')
    const detachB = engine.attach('school-1')
    await vi.advanceTimersByTimeAsync(0)
    expect(engine.getStatus()).toBe('syncing')
    await engine.run(true) // dropped: a run is in progress
    expect(calls.push).toBe(1)
    release()
    await vi.advanceTimersByTimeAsync(0)
    expect(engine.getStatus()).toBe('idle')
    expect(calls.invalidate).toBe(1)
    expect(calls.success).toEqual([])
    detachA()
    detachB()
  })

  it('shows the progress of a long run, and its interval ticks start no second run', async () => {
    let release: () => void = () => undefined
    const { engine, calls } = setup({
      pull: (onProgress) => {
        onProgress({ done: 11, total: 26, rows: 42_000 })
        return new Promise<void>((resolve) => (release = resolve))
      },
    })
    const detach = engine.attach('school-1')
    await vi.advanceTimersByTimeAsync(3500)
    expect(engine.getProgress()).toEqual({ done: 11, total: 26, rows: 42_000 })
    expect(calls.push).toBe(1)
    release()
    await vi.advanceTimersByTimeAsync(0)
    expect(engine.getStatus()).toBe('idle')
    expect(engine.getProgress()).toBeNull()
    detach()
  })

  it.each([
    // what the pull says, what the push did, a manual run: whether every screen reads again
    ['nothing changed, silent run', false, 0, false, 0],
    ['nothing changed, manual run', false, 0, true, 1],
    ['the pull changed the mirror', true, 0, false, 1],
    ['a change was pushed', false, 1, false, 1],
    ['the pull could not tell', undefined, 0, false, 1],
  ])('%s: screens read again %i time(s)', async (_, changed, pushed, manual, reads) => {
    const { engine, calls } = setup({
      pull: async () => changed,
      push: async () => ({ pushed, conflicts: 0, failed: 0 }),
    })
    const detach = engine.attach('school-1')
    await vi.advanceTimersByTimeAsync(0)
    calls.invalidate = 0
    await engine.run(manual)
    expect(calls.invalidate).toBe(reads)
    detach()
  })

  it('runs on the interval and on `online` while a button with a school is mounted, and again on return', async () => {
    const { engine, events, calls } = setup()
    const detach = engine.attach('school-1')
    await vi.advanceTimersByTimeAsync(2500)
    expect(calls.pull).toHaveLength(3)
    events.dispatchEvent(new Event('online'))
    await vi.advanceTimersByTimeAsync(0)
    expect(calls.pull).toHaveLength(4)
    detach()
    events.dispatchEvent(new Event('online'))
    await vi.advanceTimersByTimeAsync(5000)
    expect(calls.pull).toHaveLength(4)
    const again = engine.attach('school-1')
    await vi.advanceTimersByTimeAsync(0)
    expect(calls.pull).toEqual(['school-1', 'school-1', 'school-1', 'school-1', 'school-1'])
    again()
  })

  it('toasts only manual runs: success texts, and errors with their message', async () => {
    let result: PushResult = { pushed: 1, conflicts: 1, failed: 0 }
    let failure: Error | null = null
    const { engine, calls } = setup({
      push: async () => result,
      pull: async () => {
        if (failure) throw failure
      },
    })
    const detach = engine.attach('school-1')
    await vi.advanceTimersByTimeAsync(0)
    expect(calls.success).toEqual([])
    await engine.run(true)
    expect(calls.success).toEqual(['Synced: 1 change(s) pushed, 1 conflict(s) need review'])
    result = { pushed: 0, conflicts: 0, failed: 1 }
    await engine.run(true)
    expect(calls.success).toHaveLength(1)

    failure = new Error('Sync failed on schools: TypeError: fetch failed')
    const invalidations = calls.invalidate
    await engine.run(false)
    expect(calls.error).toEqual([])
    await engine.run(true)
    expect(calls.error).toEqual(['Sync failed on schools: TypeError: fetch failed'])
    expect(engine.getStatus()).toBe('error')
    expect(calls.invalidate).toBe(invalidations)
    failure = new Error('')
    await engine.run(true)
    expect(calls.error.at(-1)).toBe('Sync failed')
    detach()
  })

  it('does nothing in a browser', async () => {
    const { engine, events, calls } = setup({ desktop: false })
    engine.attach('school-1')
    events.dispatchEvent(new Event('online'))
    await engine.run(true)
    await vi.advanceTimersByTimeAsync(5000)
    expect(calls.push).toBe(0)
  })

  it('goes offline without pushing when the backend cannot be reached, and retries soon', async () => {
    let reach: Reach = 'offline'
    let pullFailure: Error | null = null
    const calls = { push: 0, pull: 0, error: [] as string[] }
    const engine = createSyncEngine({
      isDesktop: () => true,
      reach: async () => reach,
      isUnreachable: (error) => error instanceof Error && error.message === 'no reply',
      offlineText: () => 'kept on this device',
      push: async () => ((calls.push += 1), { pushed: 0, conflicts: 0, failed: 0 }),
      pull: async () => {
        calls.pull += 1
        if (pullFailure) throw pullFailure
      },
      invalidateAll: () => undefined,
      notifySuccess: () => undefined,
      notifyError: (text) => calls.error.push(text),
      events: new EventTarget(),
      intervalMs: 60_000,
      offlineRetryMs: 10_000,
    })
    const detach = engine.attach('school-1')
    await vi.advanceTimersByTimeAsync(0)
    expect(engine.getStatus()).toBe('offline')
    expect(calls.push).toBe(0)
    await engine.run(true)
    expect(calls.error).toEqual(['kept on this device'])

    // The backend returns: the next retry, well before the interval, sends what waits.
    reach = 'online'
    await vi.advanceTimersByTimeAsync(10_000)
    expect(engine.getStatus()).toBe('idle')
    expect(calls.push).toBe(1)
    // Online, the short retry does not run: only the interval does.
    await vi.advanceTimersByTimeAsync(30_000)
    expect(calls.push).toBe(1)

    // A pull cut by the outage is offline too, not an error.
    pullFailure = new Error('no reply')
    await engine.run(false)
    expect(engine.getStatus()).toBe('offline')

    // A session the backend refused ends the run quietly; the check has signed the device out.
    reach = 'signed-out'
    await engine.run(true)
    expect(engine.getStatus()).toBe('idle')
    expect(calls.error).toHaveLength(1)
    detach()
  })
})
