import { describe, expect, it } from 'vitest'
import { createLatestGate } from './latest-request'

describe('createLatestGate', () => {
  it('keeps only the newest ticket current', () => {
    const gate = createLatestGate()
    const first = gate.begin()
    expect(first()).toBe(true)
    const second = gate.begin()
    expect([first(), second()]).toEqual([false, true])
  })
})
