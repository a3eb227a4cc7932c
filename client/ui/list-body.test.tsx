// @vitest-environment happy-dom
import { act } from 'react'
import type { ReactElement } from 'react'
import { createRoot } from 'react-dom/client'
import { afterEach, describe, expect, it } from 'vitest'
import type { DataColumn } from './data-table'
import { ListBody } from './list-body'
import type { ListView } from './list-controls'
import type { ReadStatus } from './query-state'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

const mounted: Array<() => void> = []
afterEach(() => mounted.splice(0).forEach((unmount) => unmount()))

function render(element: ReactElement) {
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

interface Row {
  id: string
}

const columns: DataColumn<Row>[] = [{ id: 'id', header: 'Id', cell: (row) => row.id }]
const rowKey = (row: Row) => row.id
const renderCard = (row: Row) => (
  <p key={row.id} data-card="">
    {row.id}
  </p>
)
const status = (state: ReadStatus['state']): ReadStatus => ({ state, error: new Error('offline'), retry: () => {} })

function body(read: ReadStatus, rows: Row[], view: ListView = 'table') {
  return render(
    <ListBody
      read={read}
      view={view}
      skeleton={{ rows: 3, columns: 2 }}
      empty={<p data-empty="">nothing</p>}
      rows={rows}
      columns={columns}
      rowKey={rowKey}
      renderCard={renderCard}
      cardHeight={200}
    />,
  )
}

describe('ListBody', () => {
  it.each([
    // A list still loading or failed never shows as empty, even with no rows yet.
    ['loading', status('loading'), [], '[data-skeleton-row]'],
    ['failed', status('failed'), [], '[role="alert"]'],
    ['failed with rows left from before', status('failed'), [{ id: 'a' }], '[role="alert"]'],
    ['ready and empty', status('ready'), [], '[data-empty]'],
    ['ready with rows', status('ready'), [{ id: 'a' }], 'table'],
  ] as const)('%s', (_, read, rows, shown) => {
    const host = body(read, [...rows])
    expect(host.querySelector(shown)).not.toBeNull()
    for (const other of ['[data-skeleton-row]', '[role="alert"]', '[data-empty]', 'table']) {
      if (other !== shown) expect(host.querySelector(other)).toBeNull()
    }
  })

  it('shows the cards when chosen, and only them', () => {
    const host = body(status('ready'), [{ id: 'a' }, { id: 'b' }], 'cards')
    expect([...host.querySelectorAll('[data-card]')].map((card) => card.textContent)).toEqual(['a', 'b'])
    expect(host.querySelector('table')).toBeNull()
  })
})
