import { describe, expect, it } from 'vitest'
import {
  afterCursor,
  filterValue,
  readAggregatePages,
  readKeysetPages,
  readOrderedPages,
  selectWithColumns,
  selectWithId,
  type OrderKey,
} from './paged-read'

describe('afterCursor', () => {
  const last = { id: 'k9', day: 2, time: '08:30:00', name: 'Ba, "Jr" (2)', note: null as string | null }
  it.each<[string, OrderKey[], Record<string, unknown>, string]>([
    ['id alone', [], last, 'id.gt.k9'],
    ['one key ascending, empty values after', [{ column: 'day' }], last, 'day.gt.2,day.is.null,and(day.eq.2,id.gt.k9)'],
    ['one key descending', [{ column: 'day', ascending: false }], last, 'day.lt.2,and(day.eq.2,id.gt.k9)'],
    [
      'two keys, a time quoted for its colons',
      [{ column: 'day' }, { column: 'time' }],
      last,
      'day.gt.2,day.is.null,and(day.eq.2,time.gt."08:30:00"),and(day.eq.2,time.is.null),' +
        'and(day.eq.2,time.eq."08:30:00",id.gt.k9)',
    ],
    [
      'a name holding commas, quotes and parentheses',
      [{ column: 'name' }],
      last,
      'name.gt."Ba, \\"Jr\\" (2)",name.is.null,and(name.eq."Ba, \\"Jr\\" (2)",id.gt.k9)',
    ],
    ['an empty value ascending: only its own run is left', [{ column: 'note' }], last, 'and(note.is.null,id.gt.k9)'],
    [
      'an empty value descending: every filled value follows',
      [{ column: 'note', ascending: false }],
      last,
      'note.not.is.null,and(note.is.null,id.gt.k9)',
    ],
    [
      'an empty string is quoted, not dropped',
      [{ column: 'name' }],
      { id: 'a', name: '' },
      'name.gt."",name.is.null,and(name.eq."",id.gt.a)',
    ],
    ['an id holding a dot', [], { id: 'x.y' }, 'id.gt."x.y"'],
  ])('%s', (_, order, row, expected) => {
    expect(afterCursor(order, row)).toBe(expected)
  })

  it.each([
    ['plain', 'plain'],
    ['2026-02-01', '2026-02-01'],
    ['1.5', '"1.5"'],
    ['a\\b', '"a\\\\b"'],
    [' x', '" x"'],
  ])('quotes %s as %s', (value, expected) => {
    expect(filterValue(value)).toBe(expected)
  })
})

describe('readOrderedPages', () => {
  // Rows as the backend would order them; each request is answered from the position after the
  // row the cursor was built from, capped at `cap`.
  const rows = Array.from({ length: 25 }, (_, i) => ({ id: `r${String(i).padStart(2, '0')}`, day: Math.floor(i / 10) }))
  function orderedBackend(cap: number, withCount = true) {
    const afters: (string | null)[] = []
    const request = async (after: string | null, size: number, counted: boolean) => {
      afters.push(after)
      const from = after === null ? 0 : rows.findIndex((row) => after.endsWith(`id.gt.${row.id})`)) + 1
      return {
        data: rows.slice(from, from + Math.min(size, cap)),
        error: null,
        count: counted && withCount ? rows.length : null,
      }
    }
    return { request, afters }
  }

  it.each([
    [10, 10, true],
    [10, 7, true],
    [10, 10, false],
    [100, 100, true],
  ])('reads every row once with pages of %i and a reply cap of %i (count given: %s)', async (size, cap, withCount) => {
    const { request } = orderedBackend(cap, withCount)
    const got = await readOrderedPages<{ id: string }>([{ column: 'day' }], request, size)
    expect(got.map((row) => row.id)).toEqual(rows.map((row) => row.id))
  })

  it('asks each page after the last row of the one before, by its key and id', async () => {
    const { request, afters } = orderedBackend(10)
    await readOrderedPages([{ column: 'day' }], request, 10)
    expect(afters).toEqual([
      null,
      'day.gt.0,day.is.null,and(day.eq.0,id.gt.r09)',
      'day.gt.1,day.is.null,and(day.eq.1,id.gt.r19)',
    ])
  })

  it('raises the backend error', async () => {
    await expect(
      readOrderedPages([], async () => ({ data: null, error: { message: 'permission denied' } })),
    ).rejects.toThrow('permission denied')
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

describe('selectWithColumns', () => {
  it.each([
    ['*', ['last_name', 'id'], '*', []],
    ['name', ['last_name', 'id'], 'last_name, id, name', ['last_name', 'id']],
    ['id, last_name', ['last_name', 'id'], 'id, last_name', []],
    // A column inside an embed is the related record's, not the row's.
    ['classes(id, last_name)', ['last_name', 'id'], 'last_name, id, classes(id, last_name)', ['last_name', 'id']],
  ])('%s with %j reads as %s', (select, columns, expected, added) => {
    expect(selectWithColumns(select, columns)).toEqual({ select: expected, added })
  })
})
