import { QueryObserver, onlineManager } from '@tanstack/react-query'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createQueryClient, DESKTOP_UNUSED_READ_MS } from './query-client'

describe('query client defaults', () => {
  afterEach(() => onlineManager.setOnline(true))

  it('inside the desktop shell runs reads and writes while the browser reports itself offline', async () => {
    onlineManager.setOnline(false)
    const client = createQueryClient(true)
    await expect(client.fetchQuery({ queryKey: ['students'], queryFn: async () => ['row'] })).resolves.toEqual(['row'])
    const mutation = client.getMutationCache().build(client, { mutationFn: async () => 'saved' })
    await expect(mutation.execute(undefined)).resolves.toBe('saved')
  })

  it('inside the desktop shell lets go of a read soon after its screen closes', async () => {
    vi.useFakeTimers()
    try {
      const client = createQueryClient(true)
      const observer = new QueryObserver(client, { queryKey: ['students'], queryFn: async () => ['row'] })
      const stop = observer.subscribe(() => undefined)
      await vi.advanceTimersByTimeAsync(0)
      stop()
      await vi.advanceTimersByTimeAsync(DESKTOP_UNUSED_READ_MS - 1)
      expect(client.getQueryData(['students'])).toEqual(['row'])
      await vi.advanceTimersByTimeAsync(1)
      expect(client.getQueryCache().find({ queryKey: ['students'] })).toBeUndefined()
    } finally {
      vi.useRealTimers()
    }
  })

  it('in a browser waits for the connection to return', async () => {
    onlineManager.setOnline(false)
    const client = createQueryClient(false)
    client.mount()
    let ran = false
    const pending = client.fetchQuery({ queryKey: ['students'], queryFn: async () => ((ran = true), ['row']) })
    await new Promise((resolve) => setTimeout(resolve, 20))
    expect(ran).toBe(false)
    onlineManager.setOnline(true)
    await expect(pending).resolves.toEqual(['row'])
    client.unmount()
  })
})

describe('invalidation after a change', () => {
  it.each([true, false])(
    'reads again even while the first read, begun before the change, is still running (desktop %s)',
    async (desktop) => {
      const client = createQueryClient(desktop)
      client.mount()
      let stored = ['old']
      let release = () => {}
      const observer = new QueryObserver(client, {
        queryKey: ['payments'],
        queryFn: async () => {
          const seen = [...stored]
          // The first read has taken its rows and is still busy when the change lands.
          if (seen.length === 1) await new Promise<void>((resolve) => (release = resolve))
          return seen
        },
      })
      const unsubscribe = observer.subscribe(() => {})
      await new Promise((resolve) => setTimeout(resolve, 0))
      stored = ['old', 'new']
      const invalidated = client.invalidateQueries({ queryKey: ['payments'] })
      release()
      await invalidated
      expect(client.getQueryData(['payments'])).toEqual(['old', 'new'])
      unsubscribe()
      client.unmount()
    },
  )
})
