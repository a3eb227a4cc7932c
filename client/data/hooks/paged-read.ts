/**
 * Backends of this kind cap the rows of one request and return the shortened list without
 * an error, so reads that feed totals or checks fetch page after page until the exact count
 * the first page reported has arrived.
 */

interface PageResult {
  data: unknown
  error: { message: string } | null
  count?: number | null
}

export const PAGE_SIZE = 1000

/** Splits a select list at its top-level commas (an embed's own list stays whole). */
function selectItems(select: string): string[] {
  const items: string[] = []
  let depth = 0
  let quoted = false
  let current = ''
  for (const c of select) {
    if (c === '"') quoted = !quoted
    else if (!quoted && c === '(') depth++
    else if (!quoted && c === ')') depth--
    else if (!quoted && depth === 0 && c === ',') {
      items.push(current.trim())
      current = ''
      continue
    }
    current += c
  }
  items.push(current.trim())
  return items
}

/**
 * A select list that returns each row's own `columns` (a keyset page needs its key): as given, or
 * with the missing ones first. `added` names those the caller asked for only to page by.
 */
export function selectWithColumns(select: string, columns: readonly string[]): { select: string; added: string[] } {
  const items = selectItems(select)
  if (items.includes('*')) return { select, added: [] }
  const added = columns.filter((column) => !items.includes(column))
  return { select: added.length === 0 ? select : `${added.join(', ')}, ${select}`, added }
}

/** A select list that returns each row's own id (a keyset page needs it): as given, or with `id` first. */
export function selectWithId(select: string): string {
  return selectWithColumns(select, ['id']).select
}

type Row = Record<string, unknown>

/**
 * Every row of a read, each page asked for after the last row of the one before: unlike offsets, a
 * page costs the same however deep it is, and a row deleted meanwhile never shifts another out. The
 * first page's exact count guards against a backend that caps replies below the page size.
 */
async function walkPages<T>(
  request: (last: Row | null, size: number, counted: boolean) => PromiseLike<PageResult>,
  pageSize: number,
): Promise<T[]> {
  const rows: T[] = []
  let total: number | null = null
  let last: Row | null = null
  for (;;) {
    const result = await request(last, pageSize, total === null)
    if (result.error) throw new Error(result.error.message)
    const page = (result.data ?? []) as Row[]
    if (total === null) total = result.count ?? null
    rows.push(...(page as T[]))
    last = page[page.length - 1] ?? null
    if (last === null || typeof last.id !== 'string') return rows
    if (total === null ? page.length < pageSize : rows.length >= total) return rows
  }
}

/** A fresh request for up to `size` rows with an id after `afterId` (all when null), in id order. */
export type KeysetRequest = (afterId: string | null, size: number, counted: boolean) => PromiseLike<PageResult>

/** Every row of a read in id order, each page starting after the last id seen. */
export function readKeysetPages<T extends { id?: unknown }>(
  request: KeysetRequest,
  pageSize = PAGE_SIZE,
): Promise<T[]> {
  return walkPages<T>(
    (last, size, counted) => request(last === null ? null : (last.id as string), size, counted),
    pageSize,
  )
}

/** One column of a read's order; empty values sort last ascending and first descending, as the backend does. */
export interface OrderKey {
  column: string
  ascending?: boolean
}

/** A value as the table dialect's logic filters read it: quoted where it holds their syntax. */
export function filterValue(value: string | number | boolean): string {
  const text = String(value)
  return text === '' || /[,.:()"\\\s]/.test(text) ? `"${text.replace(/["\\]/g, '\\$&')}"` : text
}

/**
 * The logic filter (the body of `or=(...)`) that keeps the rows after `last` in the order `order`
 * then id ascending: for each key, the rows equal on the keys before it and past it on this one,
 * with the id breaking the last tie.
 */
export function afterCursor(order: readonly OrderKey[], last: Row): string {
  const equal = (column: string, value: unknown) =>
    value === null || value === undefined ? `${column}.is.null` : `${column}.eq.${filterValue(value as string)}`
  const branches: string[] = []
  const prefix: string[] = []
  const branch = (condition: string) =>
    branches.push(prefix.length === 0 ? condition : `and(${[...prefix, condition].join(',')})`)
  for (const { column, ascending = true } of order) {
    const value = last[column]
    const empty = value === null || value === undefined
    if (ascending) {
      // Empty values come last: past a value are the greater ones and the empty ones; past an empty one, none.
      if (!empty) {
        branch(`${column}.gt.${filterValue(value as string)}`)
        branch(`${column}.is.null`)
      }
    } else if (empty) branch(`${column}.not.is.null`)
    else branch(`${column}.lt.${filterValue(value as string)}`)
    prefix.push(equal(column, value))
  }
  branch(`id.gt.${filterValue(last.id as string)}`)
  return branches.join(',')
}

/**
 * A fresh request for up to `size` rows ordered by the read's keys then id ascending, kept to those
 * matching the logic filter `after` (all when null).
 */
export type OrderedRequest = (after: string | null, size: number, counted: boolean) => PromiseLike<PageResult>

/** Every row of an ordered read, page by page, each page after the last row's keys and id. */
export function readOrderedPages<T>(
  order: readonly OrderKey[],
  request: OrderedRequest,
  pageSize = PAGE_SIZE,
): Promise<T[]> {
  return walkPages<T>(
    (last, size, counted) => request(last === null ? null : afterCursor(order, last), size, counted),
    pageSize,
  )
}

/** The grouped rows one backend reply may hold before the figure reads the next page. */
export const AGGREGATE_PAGE_SIZE = 1000

type AggregateRequest = (after: string | number | null, size: number) => PromiseLike<Omit<PageResult, 'count'>>

/**
 * Every group of a grouped read, page by page: backends of this kind cap the rows of a reply
 * without saying so, groups included. Pages follow the first grouping column by key (`>=` the last
 * value seen, since a value's other groups may spill onto the next page; repeats are dropped), so no
 * page re-counts the rows of the ones before.
 */
export async function readAggregatePages<R extends Record<string, unknown>>(
  groupBy: readonly string[],
  request: AggregateRequest,
  size = AGGREGATE_PAGE_SIZE,
): Promise<R[]> {
  const [first] = groupBy
  const keyOf = (row: Record<string, unknown>) => JSON.stringify(groupBy.map((column) => row[column] ?? null))
  const seen = new Map<string, R>()
  let after: string | number | null = null
  for (;;) {
    const { data, error } = await request(first === undefined ? null : after, size)
    if (error) throw new Error(error.message)
    const page = (data ?? []) as R[]
    for (const row of page) seen.set(keyOf(row), row)
    if (first === undefined || page.length < size) return [...seen.values()]
    const last = page[page.length - 1]?.[first]
    // A full page of one value, or of empty values (sorted last), leaves no key to go on from.
    if ((typeof last !== 'string' && typeof last !== 'number') || last === after)
      throw new Error(`Too many groups of one ${first} to read in pages of ${size}`)
    after = last
  }
}
