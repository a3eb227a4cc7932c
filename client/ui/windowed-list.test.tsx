// @vitest-environment happy-dom
import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { afterEach, describe, expect, it } from 'vitest'
import { SwitchableList } from './list-controls'
import { Table } from './table'
import {
  gridColumns,
  visibleRange,
  WINDOW_FROM,
  WindowedGrid,
  WindowedScrollList,
  WindowedTableBody,
} from './windowed-list'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

const mounted: Array<() => void> = []
afterEach(() => mounted.splice(0).forEach((unmount) => unmount()))

function render(element: React.ReactElement) {
  const host = document.createElement('div')
  document.body.append(host)
  const root = createRoot(host)
  act(() => root.render(element))
  mounted.push(() => {
    act(() => root.unmount())
    host.remove()
  })
  return host
}

const rows = Array.from({ length: 2000 }, (_, i) => `row ${i}`)

describe('visibleRange', () => {
  it.each([
    // count, listTop, expected: rows of 50 px in a 500 px viewport, 2 rows to spare
    ['list at the top of the screen', 2000, 0, { start: 0, end: 12 }],
    ['scrolled 1,000 px into the list', 2000, -1000, { start: 18, end: 32 }],
    ['scrolled to the very end', 2000, -99_900, { start: 1996, end: 2000 }],
    ['list still below the screen', 2000, 800, { start: 0, end: 0 }],
    ['short list', 3, 0, { start: 0, end: 3 }],
    ['empty list', 0, 0, { start: 0, end: 0 }],
  ])('%s', (_, count, listTop, expected) => {
    expect(visibleRange({ count, rowHeight: 50, listTop, viewportHeight: 500, overscan: 2 })).toEqual(expected)
  })

  it('renders every row when no height is known rather than none', () => {
    expect(visibleRange({ count: 5, rowHeight: 0, listTop: 0, viewportHeight: 500, overscan: 2 })).toEqual({
      start: 0,
      end: 5,
    })
  })

  it.each([
    [320, 1],
    [640, 2],
    [1023, 2],
    [1024, 3],
  ])('a %i px wide screen has %i card columns, as the grid classes lay them out', (width, columns) => {
    expect(gridColumns(width)).toBe(columns)
  })
})

describe('windowed lists', () => {
  it('a table of 2,000 rows renders a screenful and keeps the height of the rest', () => {
    const host = render(
      <Table>
        <WindowedTableBody
          items={rows}
          columns={3}
          rowHeight={50}
          renderRow={(row) => (
            <tr key={row}>
              <td>{row}</td>
            </tr>
          )}
        />
      </Table>,
    )
    const cells = [...host.querySelectorAll('td')].filter((cell) => cell.textContent)
    expect(cells.length).toBeGreaterThan(5)
    expect(cells.length).toBeLessThan(60)
    expect(cells[0]?.textContent).toBe('row 0')
    const spacer = host.querySelector<HTMLTableCellElement>('tr[aria-hidden] td')
    expect(spacer?.colSpan).toBe(3)
    expect(Number.parseFloat(spacer?.style.height ?? '0')).toBe((2000 - cells.length) * 50)
  })

  it('a list of up to a class renders every row, with no spacer', () => {
    const host = render(
      <Table>
        <WindowedTableBody
          items={rows.slice(0, WINDOW_FROM)}
          columns={1}
          rowHeight={50}
          renderRow={(row) => (
            <tr key={row}>
              <td>{row}</td>
            </tr>
          )}
        />
      </Table>,
    )
    expect(host.querySelectorAll('tr').length).toBe(WINDOW_FROM)
  })

  it('a grid renders whole lines of cards only', () => {
    const host = render(<WindowedGrid items={rows} rowHeight={200} renderItem={(row) => <p key={row}>{row}</p>} />)
    const cards = host.querySelectorAll('p').length
    expect(cards).toBeGreaterThan(0)
    expect(cards).toBeLessThan(40)
    expect(cards % gridColumns(window.innerWidth)).toBe(0)
  })

  it('a list in its own scroll box draws what the box shows and follows the box as it scrolls', () => {
    // The box is 500 px tall; its list starts at the box's top until scrolled 2,000 px down.
    let scrolled = 0
    const height = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'clientHeight')
    Object.defineProperty(HTMLElement.prototype, 'clientHeight', { configurable: true, get: () => 500 })
    const rect = HTMLElement.prototype.getBoundingClientRect
    HTMLElement.prototype.getBoundingClientRect = function (this: HTMLElement) {
      return new DOMRect(0, this.tagName === 'UL' ? -scrolled : 0, 100, 0)
    }
    try {
      const host = render(
        <WindowedScrollList
          items={rows}
          itemHeight={42}
          gap={8}
          maxHeight="500px"
          renderItem={(row) => <li key={row}>{row}</li>}
        />,
      )
      const shown = () => [...host.querySelectorAll('li')].map((item) => item.textContent)
      // 10 rows of 50 px fill the box, 6 more below it.
      expect(shown()).toEqual(rows.slice(0, 16))
      const list = host.querySelector('ul')!
      expect(Number.parseFloat(list.style.paddingBottom)).toBe((2000 - 16) * 50)

      scrolled = 2000
      act(() => void host.querySelector('div')!.dispatchEvent(new Event('scroll')))
      expect(shown()).toEqual(rows.slice(34, 56))
      expect(Number.parseFloat(list.style.paddingTop)).toBe(34 * 50)
    } finally {
      HTMLElement.prototype.getBoundingClientRect = rect
      if (height) Object.defineProperty(HTMLElement.prototype, 'clientHeight', height)
    }
  })

  it('the list shows one view at a time, never a hidden second one', () => {
    const table = <span data-view="table" />
    const cards = <span data-view="cards" />
    const views = (view: 'table' | 'cards') =>
      [...render(<SwitchableList view={view} table={table} cards={cards} />).querySelectorAll('[data-view]')].map(
        (node) => node.getAttribute('data-view'),
      )
    const wide = window.innerWidth >= 1024
    expect(views('table')).toEqual([wide ? 'table' : 'cards'])
    expect(views('cards')).toEqual(['cards'])
  })
})
