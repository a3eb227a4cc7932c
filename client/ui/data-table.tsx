// A list page's table, described by its columns rather than written out row by row. Long lists render only
// the rows near the screen (see windowed-list), so typing in a page's search costs one screenful of rows.
import { memo, useCallback, useMemo, useState } from 'react'
import type { ReactNode } from 'react'
import { ArrowDown, ArrowUp, ArrowUpDown } from 'lucide-react'
import { Table, TableCell, TableHead, TableHeader, TableRow } from './table'
import { WindowedTableBody } from './windowed-list'

export type SortValue = string | number | null | undefined

export interface DataColumn<T> {
  /** Names the column: its key among the headers, and which column the table is sorted by. */
  id: string
  header: ReactNode
  cell: (row: T) => ReactNode
  /** Classes of the column's cells (alignment, width, figures). */
  className?: string
  /** Classes of the column's heading. */
  headClassName?: string
  /** The value rows are ordered by when this column's heading is chosen; without it the heading is plain. */
  sortValue?: (row: T) => SortValue
  /** data-testid of each of the column's cells. */
  testId?: string
  /** The cell handles its own clicks (row actions): they do not also open the row. */
  ownClicks?: boolean
}

export type SortDirection = 'ascending' | 'descending'

export interface TableSort {
  column: string
  direction: SortDirection
}

export interface DataTableProps<T> {
  rows: readonly T[]
  /** Keep the same array across renders (useMemo): rows re-render only when their columns change. */
  columns: readonly DataColumn<T>[]
  rowKey: (row: T) => string
  onRowClick?: (row: T) => void
  rowTestId?: string
  /** The expected height of a row in pixels, before the rows are measured. */
  rowHeight?: number
}

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' })

function compareValues(a: SortValue, b: SortValue): number {
  if (typeof a === 'number' && typeof b === 'number') return a - b
  return collator.compare(String(a), String(b))
}

/**
 * The rows in the order of `value`, rows without a value last in either direction; rows of equal value keep
 * their order. The same array comes back when nothing is sorted.
 */
export function sortRows<T>(
  rows: readonly T[],
  value: ((row: T) => SortValue) | undefined,
  direction: SortDirection,
): readonly T[] {
  if (!value) return rows
  const sign = direction === 'ascending' ? 1 : -1
  const keyed = rows.map((row) => ({ row, key: value(row) }))
  keyed.sort((a, b) => {
    const aMissing = a.key === null || a.key === undefined || a.key === ''
    const bMissing = b.key === null || b.key === undefined || b.key === ''
    if (aMissing || bMissing) return Number(aMissing) - Number(bMissing)
    return sign * compareValues(a.key, b.key)
  })
  return keyed.map(({ row }) => row)
}

function SortIcon({ direction }: { direction: SortDirection | undefined }) {
  const Icon = direction === 'ascending' ? ArrowUp : direction === 'descending' ? ArrowDown : ArrowUpDown
  return <Icon aria-hidden="true" className="size-3.5 opacity-70" />
}

function DataTableView<T>({ rows, columns, rowKey, onRowClick, rowTestId, rowHeight = 65 }: DataTableProps<T>) {
  const [sort, setSort] = useState<TableSort | null>(null)
  const sortColumn = sort ? columns.find((column) => column.id === sort.column) : undefined
  const sorted = useMemo(
    () => sortRows(rows, sortColumn?.sortValue, sort?.direction ?? 'ascending'),
    [rows, sortColumn, sort?.direction],
  )
  const toggle = (column: string) =>
    setSort((current) =>
      current?.column === column && current.direction === 'ascending'
        ? { column, direction: 'descending' }
        : { column, direction: 'ascending' },
    )

  const renderRow = useCallback(
    (row: T) => (
      <TableRow
        key={rowKey(row)}
        className={onRowClick ? 'cursor-pointer' : undefined}
        data-testid={rowTestId}
        onClick={onRowClick ? () => onRowClick(row) : undefined}
      >
        {columns.map((column) => (
          <TableCell
            key={column.id}
            className={column.className}
            data-testid={column.testId}
            onClick={column.ownClicks ? (event) => event.stopPropagation() : undefined}
          >
            {column.cell(row)}
          </TableCell>
        ))}
      </TableRow>
    ),
    [columns, rowKey, onRowClick, rowTestId],
  )

  return (
    <Table>
      <TableHeader>
        <TableRow>
          {columns.map((column) => {
            const direction = sort?.column === column.id ? sort.direction : undefined
            return (
              <TableHead
                key={column.id}
                className={column.headClassName}
                aria-sort={column.sortValue ? (direction ?? 'none') : undefined}
              >
                {column.sortValue ? (
                  <button
                    type="button"
                    className="inline-flex items-center gap-1 hover:text-foreground"
                    onClick={() => toggle(column.id)}
                  >
                    {column.header}
                    <SortIcon direction={direction} />
                  </button>
                ) : (
                  column.header
                )}
              </TableHead>
            )
          })}
        </TableRow>
      </TableHeader>
      <WindowedTableBody items={sorted} columns={columns.length} rowHeight={rowHeight} renderRow={renderRow} />
    </Table>
  )
}

/** Given the same props it renders nothing again; pass columns and callbacks of stable identity. */
export const DataTable = memo(DataTableView) as typeof DataTableView
