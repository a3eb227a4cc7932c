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

/** A fresh request for rows `from` to `to` (inclusive); `counted` asks for the exact total too. */
export type PageRequest = (from: number, to: number, counted: boolean) => PromiseLike<PageResult>

export const PAGE_SIZE = 1000

export async function readAllPages<T>(request: PageRequest, pageSize = PAGE_SIZE): Promise<T[]> {
  const rows: T[] = []
  let total: number | null = null
  for (;;) {
    const result = await request(rows.length, rows.length + pageSize - 1, total === null)
    if (result.error) throw new Error(result.error.message)
    const page = (result.data ?? []) as T[]
    if (total === null) total = result.count ?? null
    rows.push(...page)
    // Without a count the short page is the last one; with it, stop at the total or at an
    // empty page (rows deleted meanwhile).
    if (page.length === 0 || (total === null ? page.length < pageSize : rows.length >= total)) return rows
  }
}

/** A select list that returns each row's own id (a keyset page needs it): as given, or with `id` first. */
export function selectWithId(select: string): string {
  return /(^|,)\s*(id|\*)\s*(,|$)/.test(select) ? select : `id, ${select}`
}

/** A fresh request for up to `size` rows with an id after `afterId` (all when null), in id order. */
export type KeysetRequest = (afterId: string | null, size: number, counted: boolean) => PromiseLike<PageResult>

/**
 * Every row of a read in id order, each page starting after the last id seen: unlike offsets, a
 * page costs the same however deep it is, and a row deleted meanwhile never shifts another out.
 * The first page's exact count guards against a backend that caps replies below the page size.
 */
export async function readKeysetPages<T extends { id?: unknown }>(
  request: KeysetRequest,
  pageSize = PAGE_SIZE,
): Promise<T[]> {
  const rows: T[] = []
  let total: number | null = null
  let afterId: string | null = null
  for (;;) {
    const result = await request(afterId, pageSize, total === null)
    if (result.error) throw new Error(result.error.message)
    const page = (result.data ?? []) as T[]
    if (total === null) total = result.count ?? null
    rows.push(...page)
    const last = page[page.length - 1]?.id
    if (page.length === 0 || typeof last !== 'string') return rows
    if (total === null ? page.length < pageSize : rows.length >= total) return rows
    afterId = last
  }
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
