import { describe, expect, it } from 'vitest'
import { readAggregatePages, readAllPages, readKeysetPages, selectWithId, type PageRequest } from './paged-read'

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

describe('readAggregatePages', () => {
  // Grouped counts as a backend returns them: ordered by the grouping columns, capped at `size`.
  const groups = ['s1', 's2', 's3', 's4', 's5'].flatMap((student, i) =>
    ['absent', 'late', 'present']
      .slice(0, 1 + (i % 3))
      .map((status) => ({ student_id: student, status, count: i + 1 })),
  )
  const backend = (rows: Record<string, unknown>[]) => {
    const calls: (string | number | null)[] = []
    const request = async (after: string | number | null, size: number) => {
      calls.push(after)
      return {
        data: rows.filter((row) => after === null || String(row.student_id) >= String(after)).slice(0, size),
        error: null,
      }
    }
    return { request, calls }
  }

  // A page must hold more groups than one key has (statuses per student here, at most 3).
  it.each([4, 5, 100])('reads every group once with pages of %i, a key spilling over a page', async (size) => {
    const { request } = backend(groups)
    const rows = await readAggregatePages(['student_id', 'status'], request, size)
    expect(rows).toHaveLength(groups.length)
    expect(new Set(rows)).toEqual(new Set(groups))
  })

  it('asks once when nothing is grouped, and stops on a page filled by one key rather than looping', async () => {
    const single = backend([{ count: 12 }])
    expect(await readAggregatePages([], single.request, 1)).toEqual([{ count: 12 }])
    expect(single.calls).toEqual([null])
    const { request } = backend(groups)
    await expect(readAggregatePages(['student_id', 'status'], request, 3)).rejects.toThrow('Too many groups')
  })

  it('passes a reply error on', async () => {
    await expect(
      readAggregatePages(['status'], async () => ({ data: null, error: { message: 'denied' } })),
    ).rejects.toThrow('denied')
  })
})

describe('readKeysetPages', () => {
  // Rows by id; the backend caps replies at `cap` and may lose a row between two pages.
  function keysetBackend(total: number, cap: number, withCount = true) {
    let rows = Array.from({ length: total }, (_, i) => ({ id: `r${String(i).padStart(5, '0')}` }))
    const afters: (string | null)[] = []
    const request = async (afterId: string | null, size: number, counted: boolean) => {
      afters.push(afterId)
      const page = rows.filter((row) => afterId === null || row.id > afterId).slice(0, Math.min(size, cap))
      return { data: page, error: null, count: counted && withCount ? rows.length : null }
    }
    return { request, afters, drop: (id: string) => (rows = rows.filter((row) => row.id !== id)) }
  }

  it.each([
    [0, 1000, true],
    [1000, 1000, true],
    [2500, 1000, false],
    [2500, 300, true],
  ])('reads all %i rows with a reply cap of %i (count given: %s)', async (total, cap, withCount) => {
    const { request } = keysetBackend(total, cap, withCount)
    const rows = await readKeysetPages<{ id: string }>(request, 1000)
    expect(rows.map((row) => row.id)).toEqual(Array.from({ length: total }, (_, i) => `r${String(i).padStart(5, '0')}`))
  })

  it('starts each page after the last id, so a row deleted behind the walk shifts nothing', async () => {
    const backend = keysetBackend(25, 10)
    const rows = await readKeysetPages<{ id: string }>(async (afterId, size, counted) => {
      if (afterId === 'r00009') backend.drop('r00003')
      return backend.request(afterId, size, counted)
    }, 10)
    expect(rows).toHaveLength(25)
    expect(backend.afters).toEqual([null, 'r00009', 'r00019'])
  })
})

describe('selectWithId', () => {
  it.each([
    ['*', '*'],
    ['*, classes(name)', '*, classes(name)'],
    ['name, id', 'name, id'],
    ['student_id, status', 'id, student_id, status'],
    // An embedded record's id is not the row's own.
    ['name, classes(id)', 'id, name, classes(id)'],
    ['classes(*)', 'id, classes(*)'],
  ])('%s reads as %s', (select, expected) => {
    expect(selectWithId(select)).toBe(expected)
  })
})
