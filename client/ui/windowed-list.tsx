// Long lists render only the rows near the screen: the rows above and below are stood in for by empty
// space of the same height, so a school of thousands costs what one screenful costs.
import { memo, useCallback, useLayoutEffect, useRef, useState, useSyncExternalStore } from 'react'
import type { ReactNode, RefObject } from 'react'
import { cn } from './cn'
import { TableBody } from './table'

export interface RowRange {
  start: number
  end: number
}

/**
 * The rows of a list of equal-height rows that meet the viewport, with `overscan` rows to spare either
 * side. `listTop` is the list's top edge relative to the viewport's (negative once scrolled past).
 */
export function visibleRange(options: {
  count: number
  rowHeight: number
  listTop: number
  viewportHeight: number
  overscan: number
}): RowRange {
  const { count, rowHeight, listTop, viewportHeight, overscan } = options
  if (count <= 0 || rowHeight <= 0) return { start: 0, end: Math.max(count, 0) }
  const first = Math.floor(-listTop / rowHeight)
  const last = Math.ceil((viewportHeight - listTop) / rowHeight)
  const start = Math.min(Math.max(first - overscan, 0), count)
  const end = Math.min(Math.max(last + overscan, start), count)
  return { start, end }
}

/**
 * Lists up to this many rows render whole: they cost a few milliseconds, and a page's find and its
 * readers see every row of a class-sized list.
 */
export const WINDOW_FROM = 60

const viewportHeight = () => (typeof window === 'undefined' ? 800 : window.innerHeight || 800)

/**
 * Tracks which of `count` rows to render as the page scrolls, or as `scrollerRef`'s box scrolls when
 * the list lives in a box of its own. The row height starts at `estimate` and follows the rows as
 * laid out, so the space left for unrendered rows stays true to them.
 */
export function useWindowedRows<E extends HTMLElement>(
  count: number,
  estimate: number,
  overscan = 6,
  windowFrom = WINDOW_FROM,
  scrollerRef?: RefObject<HTMLElement | null>,
) {
  const listRef = useRef<E | null>(null)
  const [rowHeight, setRowHeight] = useState(estimate)
  const [range, setRange] = useState<RowRange>(() =>
    count <= windowFrom
      ? { start: 0, end: count }
      : visibleRange({ count, rowHeight: estimate, listTop: 0, viewportHeight: viewportHeight(), overscan }),
  )
  const state = useRef({ count, rowHeight, range })
  state.current = { count, rowHeight, range }

  const update = useCallback(() => {
    const list = listRef.current
    const { count: rows, rowHeight: height, range: shown } = state.current
    const scroller = scrollerRef?.current
    const top = scroller ? scroller.getBoundingClientRect().top : 0
    const listTop = list ? list.getBoundingClientRect().top - top : 0
    const shownHeight = scroller ? scroller.clientHeight : viewportHeight()
    const next =
      rows <= windowFrom
        ? { start: 0, end: rows }
        : visibleRange({ count: rows, rowHeight: height, listTop, viewportHeight: shownHeight, overscan })
    // Scrolling within the rendered rows changes nothing, so it renders nothing.
    if (next.start !== shown.start || next.end !== shown.end) setRange(next)
  }, [overscan, windowFrom, scrollerRef])

  // After a layout of new rows: learn their true height, and follow a list that grew or shrank.
  useLayoutEffect(() => {
    const list = listRef.current
    const rendered = range.end - range.start
    if (list && rendered > 0) {
      const padding = (range.start + (count - range.end)) * rowHeight
      const measured = (list.getBoundingClientRect().height - padding) / rendered
      if (measured > 1 && Math.abs(measured - rowHeight) > 1) setRowHeight(measured)
    }
    update()
  }, [range.start, range.end, count, rowHeight, update])

  useLayoutEffect(() => {
    const scroller = scrollerRef?.current
    window.addEventListener('scroll', update, { passive: true })
    window.addEventListener('resize', update)
    scroller?.addEventListener('scroll', update, { passive: true })
    return () => {
      window.removeEventListener('scroll', update)
      window.removeEventListener('resize', update)
      scroller?.removeEventListener('scroll', update)
    }
  }, [update, scrollerRef])

  const start = Math.min(range.start, count)
  const end = Math.min(range.end, count)
  return { listRef, start, end, before: start * rowHeight, after: (count - end) * rowHeight }
}

/**
 * A table body that renders only its visible rows; `columns` spans the spacer rows across the table.
 * Given the same items and a `renderRow` of the same identity it renders nothing again.
 */
export const WindowedTableBody = memo(function WindowedTableBody<T>({
  items,
  columns,
  rowHeight,
  renderRow,
}: {
  items: readonly T[]
  columns: number
  rowHeight: number
  renderRow: (item: T) => ReactNode
}) {
  const { listRef, start, end, before, after } = useWindowedRows<HTMLTableSectionElement>(items.length, rowHeight)
  const spacer = (height: number) => (
    <tr aria-hidden="true" className="border-0">
      <td colSpan={columns} style={{ height, padding: 0 }} />
    </tr>
  )
  return (
    <TableBody ref={listRef}>
      {before > 0 ? spacer(before) : null}
      {items.slice(start, end).map(renderRow)}
      {after > 0 ? spacer(after) : null}
    </TableBody>
  )
}) as <T>(props: {
  items: readonly T[]
  columns: number
  rowHeight: number
  renderRow: (item: T) => ReactNode
}) => ReactNode

export function subscribeToWidth(onChange: () => void) {
  window.addEventListener('resize', onChange)
  return () => window.removeEventListener('resize', onChange)
}

/** The columns of the card grid at the current width: one, two from the small breakpoint, three from the large. */
export function gridColumns(width: number): number {
  return width >= 1024 ? 3 : width >= 640 ? 2 : 1
}

function useGridColumns(): number {
  return useSyncExternalStore(
    subscribeToWidth,
    () => gridColumns(window.innerWidth),
    () => 1,
  )
}

/** The card grid (one to three columns), rendering only the lines of cards near the screen. */
export const WindowedGrid = memo(function WindowedGrid<T>({
  items,
  rowHeight,
  renderItem,
  className,
}: {
  items: readonly T[]
  rowHeight: number
  renderItem: (item: T) => ReactNode
  className?: string
}) {
  const columns = useGridColumns()
  const lines = Math.ceil(items.length / columns)
  const { listRef, start, end, before, after } = useWindowedRows<HTMLDivElement>(
    lines,
    rowHeight,
    3,
    Math.ceil(WINDOW_FROM / columns),
  )
  return (
    <div ref={listRef} style={{ paddingTop: before, paddingBottom: after }}>
      <div className={cn('grid gap-4 sm:grid-cols-2 lg:grid-cols-3', className)}>
        {items.slice(start * columns, end * columns).map(renderItem)}
      </div>
    </div>
  )
}) as <T>(props: {
  items: readonly T[]
  rowHeight: number
  renderItem: (item: T) => ReactNode
  className?: string
}) => ReactNode

/**
 * A list in a scroll box of its own (at most `maxHeight` tall) that renders only the items the box
 * shows; items sit `gap` px apart.
 */
export function WindowedScrollList<T>({
  items,
  itemHeight,
  renderItem,
  className,
  maxHeight,
  gap = 0,
}: {
  items: readonly T[]
  /** An item's height as first guessed, before one is laid out. */
  itemHeight: number
  renderItem: (item: T) => ReactNode
  className?: string
  maxHeight: string
  gap?: number
}) {
  const scrollerRef = useRef<HTMLDivElement | null>(null)
  const { listRef, start, end, before, after } = useWindowedRows<HTMLUListElement>(
    items.length,
    itemHeight + gap,
    6,
    WINDOW_FROM,
    scrollerRef,
  )
  return (
    <div ref={scrollerRef} className="overflow-y-auto" style={{ maxHeight }}>
      <ul
        ref={listRef}
        className={cn('flex flex-col', className)}
        style={{ gap, paddingTop: before, paddingBottom: after }}
      >
        {items.slice(start, end).map(renderItem)}
      </ul>
    </div>
  )
}
