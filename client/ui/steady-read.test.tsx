// @vitest-environment happy-dom
import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { describe, expect, it, vi } from 'vitest'
import type { ReadStatus } from './query-state'
import { useSteadyRead } from './steady-read'

;(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true

describe('useSteadyRead', () => {
  it('keeps one object while the state holds, a new one when it changes, and retries the latest read', () => {
    const seen: ReadStatus[] = []
    function Harness({ read }: { read: ReadStatus }) {
      seen.push(useSteadyRead(read))
      return null
    }
    const root = createRoot(document.createElement('div'))
    const firstRetry = vi.fn()
    const laterRetry = vi.fn()
    // Each render hands a fresh status object, as readStatus does.
    act(() => root.render(<Harness read={{ state: 'loading', error: null, retry: firstRetry }} />))
    act(() => root.render(<Harness read={{ state: 'loading', error: null, retry: laterRetry }} />))
    act(() => root.render(<Harness read={{ state: 'ready', error: null, retry: laterRetry }} />))
    act(() => root.unmount())

    expect(seen[1]).toBe(seen[0])
    expect(seen[2]).not.toBe(seen[1])
    expect(seen[2]?.state).toBe('ready')
    seen[0]?.retry()
    expect(laterRetry).toHaveBeenCalledOnce()
    expect(firstRetry).not.toHaveBeenCalled()
  })
})
