// Where a list page's list stands: a skeleton while the list loads, the failure when it could not be read,
// the empty state when nothing matches, otherwise the list as a table or as cards.
import type { ReactNode } from 'react'
import { DataTable } from './data-table'
import type { DataTableProps } from './data-table'
import { SwitchableList } from './list-controls'
import type { ListView } from './list-controls'
import { ReadFailed } from './query-state'
import type { ReadStatus } from './query-state'
import { TableSkeleton } from './skeletons'
import { WindowedGrid } from './windowed-list'

export interface ListBodyProps<T> extends DataTableProps<T> {
  read: ReadStatus
  view: ListView
  /** The skeleton's shape while the list loads. */
  skeleton: { rows: number; columns: number }
  /** Shown when no row is left to show. */
  empty: ReactNode
  /** One card; keep its identity across renders (useCallback) so typing renders no card again. */
  renderCard: (row: T) => ReactNode
  cardHeight: number
  tableClassName?: string
}

export function ListBody<T>({
  read,
  view,
  skeleton,
  empty,
  renderCard,
  cardHeight,
  tableClassName,
  ...table
}: ListBodyProps<T>) {
  if (read.state === 'loading') return <TableSkeleton rows={skeleton.rows} columns={skeleton.columns} />
  if (read.state === 'failed') return <ReadFailed read={read} />
  if (table.rows.length === 0) return <>{empty}</>
  return (
    <SwitchableList
      view={view}
      tableClassName={tableClassName}
      cards={<WindowedGrid items={table.rows} rowHeight={cardHeight} renderItem={renderCard} />}
      table={<DataTable {...table} />}
    />
  )
}
