import { describe, expect, it } from 'vitest'
import { conflictFieldDiff, displayConflictValue } from './conflict-diff'

describe('conflictFieldDiff', () => {
  it.each([
    [
      'one differing status, versions never listed',
      { id: 'a', status: 'present', date: '2026-01-05', updated_at: '1' },
      { id: 'a', status: 'late', date: '2026-01-05', updated_at: '2' },
      [{ key: 'status', localValue: 'present', serverValue: 'late' }],
    ],
    ['equal apart from id and version', { id: 'a', x: 1, updated_at: '1' }, { id: 'b', x: 1, updated_at: '2' }, []],
    [
      'null on one side, absent on the other',
      { id: 'a', note: null },
      { id: 'a' },
      [{ key: 'note', localValue: null, serverValue: undefined }],
    ],
    [
      'local fields first, then server-only fields',
      { b: 1, a: 1 },
      { c: 3, a: 2, b: 1 },
      [
        { key: 'a', localValue: 1, serverValue: 2 },
        { key: 'c', localValue: undefined, serverValue: 3 },
      ],
    ],
    ['objects compare by JSON text', { tags: ['x'], n: 3 }, { tags: ['x'], n: 3.0 }, []],
    ['a number and its text differ', { n: 1 }, { n: '1' }, [{ key: 'n', localValue: 1, serverValue: '1' }]],
  ])('%s', (_label, local, server, expected) => {
    expect(conflictFieldDiff(local, server)).toEqual(expected)
  })
})

describe('displayConflictValue', () => {
  it.each([
    [null, '—'],
    [undefined, '—'],
    [true, 'true'],
    [12.5, '12.5'],
    [{ a: 1 }, '{"a":1}'],
    [[1, 2], '[1,2]'],
    ['late', 'late'],
  ])('%s shows as %s', (value, expected) => {
    expect(displayConflictValue(value)).toBe(expected)
  })
})
