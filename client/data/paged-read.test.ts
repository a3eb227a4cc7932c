import { describe, expect, it } from 'vitest'
import { readAllPages, type PageRequest } from './paged-read'

/** A backend that caps every reply at `cap` rows, as hosted backends do silently. */
function cappedBackend(total: number, cap: number, withCount = true) {
  const rows = Array.from({ length: total }, (_, i) => ({ id: i }))
  const calls: [number, number][] = []
  const request: PageRequest = async (from, to, counted) => {
    calls.push([from, to])
    return {
      data: rows.slice(from, Math.min(to + 1, from + cap)),
      error: null,
      count: counted && withCount ? total : null,
    }
  }
  return { request, calls }
}

describe('readAllPages', () => {
  it.each([
    [0, 1000],
    [999, 1000],
    [2500, 1000],
    [2500, 300],
  ])('reads all %i rows past a cap of %i', async (total, cap) => {
    const { request } = cappedBackend(total, cap)
    const rows = await readAllPages<{ id: number }>(request, 1000)
    expect(rows.map((row) => row.id)).toEqual(Array.from({ length: total }, (_, i) => i))
  })

  it('stops at a short page when no count comes back', async () => {
    const { request, calls } = cappedBackend(1500, 1000, false)
    expect(await readAllPages(request, 1000)).toHaveLength(1500)
    expect(calls).toEqual([
      [0, 999],
      [1000, 1999],
    ])
  })

  it('raises the backend error', async () => {
    await expect(readAllPages(async () => ({ data: null, error: { message: 'permission denied' } }))).rejects.toThrow(
      'permission denied',
    )
  })
})
