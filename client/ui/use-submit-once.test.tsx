// @vitest-environment happy-dom
import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { describe, expect, it, vi } from 'vitest'
import { toast } from './toaster'
import { useSubmitOnce } from './use-submit-once'

vi.mock('./toaster', () => ({ toast: { error: vi.fn(), success: vi.fn() } }))
;(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true

function mountHook() {
  const hook: { current: ReturnType<typeof useSubmitOnce> | null } = { current: null }
  function Harness() {
    hook.current = useSubmitOnce()
    return null
  }
  act(() => createRoot(document.createElement('div')).render(<Harness />))
  return () => hook.current!
}

describe('useSubmitOnce', () => {
  it('runs a second click in the same tick not at all, and the next one after the first has ended', async () => {
    const form = mountHook()
    let finish = () => {}
    const action = vi.fn(() => new Promise<void>((done) => (finish = done)))
    let first: Promise<boolean> = Promise.resolve(false)
    let second: Promise<boolean> = Promise.resolve(false)
    act(() => {
      first = form().submit(action)
      second = form().submit(action)
    })
    expect(await second).toBe(false)
    expect(form().pending).toBe(true)
    await act(async () => {
      finish()
      expect(await first).toBe(true)
    })
    expect(action).toHaveBeenCalledOnce()
    let third = false
    await act(async () => {
      third = await form().submit(async () => undefined)
    })
    expect(third).toBe(true)
  })

  it('keeps the new record ids through a failure and starts fresh ones after a success', async () => {
    const form = mountHook()
    const seen: string[] = []
    const failing = async () => {
      seen.push(form().newId('invoice'))
      throw new TypeError('Failed to fetch')
    }
    await act(() => form().submit(failing))
    await act(() => form().submit(failing))
    expect(toast.error).toHaveBeenCalledWith('Cannot reach the server. Check the connection and try again.')
    await act(() => form().submit(async () => void seen.push(form().newId('invoice'))))
    await act(() => form().submit(async () => void seen.push(form().newId('invoice'))))
    expect(seen[0]).toBe(seen[1])
    expect(seen[2]).toBe(seen[0])
    expect(seen[3]).not.toBe(seen[2])
    expect(form().newId('line')).not.toBe(form().newId('invoice'))
  })
})
