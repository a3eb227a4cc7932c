import { describe, expect, it } from 'vitest'
import { readAllPages } from './complete-read'

describe('readAllPages', () => {
  it('keeps reading until a short page, so a per-request row cap never truncates the list', async () => {
    const all = Array.from({ length: 25 }, (_, i) => ({ n: i }))
    const ranges: [number, number][] = []
    const rows = await readAllPages(async (from, to) => {
      ranges.push([from, to])
      return { data: all.slice(from, to + 1), error: null }
    }, 10)
    expect(rows).toHaveLength(25)
    expect(ranges).toEqual([[0, 9], [10, 19], [20, 29]])
  })

  it('fails with the backend message', async () => {
    await expect(readAllPages(async () => ({ data: null, error: { message: 'nope' } }))).rejects.toThrow('nope')
  })
})
