// @vitest-environment happy-dom
import { act } from 'react'
import type { ReactElement } from 'react'
import { createRoot } from 'react-dom/client'
import type { Root } from 'react-dom/client'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { DataTable, sortRows } from './data-table'
import type { DataColumn } from './data-table'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

const mounted: Array<() => void> = []
afterEach(() => mounted.splice(0).forEach((unmount) => unmount()))

function render(element: ReactElement): { host: HTMLElement; root: Root } {
  const host = document.createElement('div')
  document.body.append(host)
  const root = createRoot(host)
  act(() => root.render(element))
  mounted.push(() => {
    act(() => root.unmount())
    host.remove()
  })
  return { host, root }
}

interface Pupil {
  id: string
  name: string
  grade: string
  balance: number | null
}

const pupils: Pupil[] = [
  { id: 'a', name: 'Ada', grade: 'Grade 10', balance: 50 },
  { id: 'b', name: 'bela', grade: 'Grade 2', balance: null },
  { id: 'c', name: 'Cyr', grade: 'Grade 2', balance: -5 },
]

const names = (host: HTMLElement) =>
  [...host.querySelectorAll('tbody tr:not([aria-hidden])')].map((row) => row.querySelector('td')?.textContent)

describe('sortRows', () => {
  it.each([
    ['names ignore case', (p: Pupil) => p.name, 'ascending', ['a', 'b', 'c']],
    ['names descending', (p: Pupil) => p.name, 'descending', ['c', 'b', 'a']],
    [
      'numbers within text order as numbers; equal values keep their order',
      (p: Pupil) => p.grade,
      'ascending',
      ['b', 'c', 'a'],
    ],
    ['figures order by value, a missing one last', (p: Pupil) => p.balance, 'ascending', ['c', 'a', 'b']],
    ['a missing value stays last when descending too', (p: Pupil) => p.balance, 'descending', ['a', 'c', 'b']],
  ] as const)('%s', (_, value, direction, expected) => {
    expect(sortRows(pupils, value, direction).map((p) => p.id)).toEqual(expected)
  })

  it('returns the very same rows when no column sorts them', () => {
    expect(sortRows(pupils, undefined, 'ascending')).toBe(pupils)
  })
})

describe('DataTable', () => {
  const columns: DataColumn<Pupil>[] = [
    { id: 'name', header: 'Name', cell: (p) => p.name, sortValue: (p) => p.name },
    { id: 'grade', header: 'Grade', cell: (p) => p.grade, className: 'tabular-nums', testId: 'grade-cell' },
    {
      id: 'actions',
      header: 'Actions',
      headClassName: 'text-right',
      cell: (p) => <button type="button">edit {p.name}</button>,
      ownClicks: true,
    },
  ]

  it('renders a heading and a cell per column, with their classes and test ids', () => {
    const { host } = render(<DataTable rows={pupils} columns={columns} rowKey={(p) => p.id} rowTestId="pupil-row" />)
    expect([...host.querySelectorAll('th')].map((th) => th.textContent)).toEqual(['Name', 'Grade', 'Actions'])
    expect(host.querySelectorAll('th')[2]?.className).toContain('text-right')
    expect(host.querySelectorAll('[data-testid="pupil-row"]').length).toBe(3)
    const grade = host.querySelector('[data-testid="grade-cell"]')
    expect(grade?.textContent).toBe('Grade 10')
    expect(grade?.className).toContain('tabular-nums')
    // A plain table has no clickable rows.
    expect(host.querySelector('tbody tr')?.className).not.toContain('cursor-pointer')
  })

  it('a click on a row opens it, a click in a cell with its own actions does not', () => {
    const open = vi.fn()
    const { host } = render(<DataTable rows={pupils} columns={columns} rowKey={(p) => p.id} onRowClick={open} />)
    act(() => host.querySelectorAll<HTMLElement>('tbody td')[1]?.click())
    expect(open).toHaveBeenCalledWith(pupils[0])
    act(() => host.querySelector<HTMLButtonElement>('tbody button')?.click())
    expect(open).toHaveBeenCalledTimes(1)
  })

  it('a sortable heading orders the rows up, then down, and says so', () => {
    const { host } = render(<DataTable rows={[...pupils].reverse()} columns={columns} rowKey={(p) => p.id} />)
    const [nameHead, gradeHead] = host.querySelectorAll('th')
    expect(nameHead?.getAttribute('aria-sort')).toBe('none')
    expect(gradeHead?.hasAttribute('aria-sort')).toBe(false)
    expect(gradeHead?.querySelector('button')).toBeNull()
    expect(names(host)).toEqual(['Cyr', 'bela', 'Ada'])
    act(() => nameHead?.querySelector('button')?.click())
    expect(nameHead?.getAttribute('aria-sort')).toBe('ascending')
    expect(names(host)).toEqual(['Ada', 'bela', 'Cyr'])
    act(() => nameHead?.querySelector('button')?.click())
    expect(nameHead?.getAttribute('aria-sort')).toBe('descending')
    expect(names(host)).toEqual(['Cyr', 'bela', 'Ada'])
  })

  it('a long list renders a screenful of rows, and rendering again with the same props renders no row', () => {
    const many = Array.from({ length: 2000 }, (_, i) => ({ id: String(i), name: `Pupil ${i}`, grade: '', balance: 0 }))
    const cell = vi.fn((p: Pupil) => p.name)
    const counted: DataColumn<Pupil>[] = [{ id: 'name', header: 'Name', cell }]
    const rowKey = (p: Pupil) => p.id
    const { host, root } = render(<DataTable rows={many} columns={counted} rowKey={rowKey} />)
    const shown = names(host)
    expect(shown[0]).toBe('Pupil 0')
    expect(shown.length).toBeGreaterThan(5)
    expect(shown.length).toBeLessThan(60)
    cell.mockClear()
    act(() => root.render(<DataTable rows={many} columns={counted} rowKey={rowKey} />))
    expect(cell).not.toHaveBeenCalled()
  })
})
