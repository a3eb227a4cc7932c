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
