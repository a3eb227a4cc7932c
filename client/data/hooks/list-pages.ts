// A list read a page at a time in its definition's order: each page starts after the last row of
// the one before (keyset on the order's column, then the id), so a page costs the same however deep
// it is and a row written meanwhile never shifts another out or in twice. The mirror's SQL and the
// backend's read order empty values alike: last ascending, first descending.
import { useInfiniteQuery } from '@tanstack/react-query'
import { untypedBackend } from '../../core/backend/backend-client'
import { embedLocal, fieldsWithKeys } from '../store/embed-local'
import { localSelect } from '../store/local-store'
import type { MirroredTable } from '../store/mirror-schema'
import { assertFieldName, fieldExpression, recordExpression } from '../store/mirror-query'
import type { DataRecord, QueryOrder } from '../store/mirror-query'
import type { SqlValue } from '../store/sql'
import type { DefinedQuery } from '../queries/define-query'
import type { TableName } from '../schema/database'
import { afterCursor, selectWithColumns } from './paged-read'
import { tableQueryRoad } from './table-hooks'

/** Rows a list shows before the reader asks for more. */
export const LIST_PAGE_SIZE = 50

/** The mirror's statement for one page: the rows past `after` in the order, then the id. */
export function mirrorPageStatement(
  table: MirroredTable,
  order: QueryOrder,
  after: DataRecord | null,
  size: number,
  fields?: readonly string[],
): { statement: string; values: SqlValue[] } {
  assertFieldName(order.column)
  const ascending = order.ascending ?? true
  const field = fieldExpression(order.column)
  const values: SqlValue[] = []
  let where = ''
  if (after !== null) {
    const value = after[order.column]
    const id = String(after.id)
    if (value === null || value === undefined) {
      // Past an empty value: the later empty ones by id, and (descending) every row with a value.
      where = ascending
        ? `WHERE ${field} IS NULL AND id > ?`
        : `WHERE ${field} IS NOT NULL OR (${field} IS NULL AND id > ?)`
      values.push(id)
    } else {
      where = `WHERE ${field} ${ascending ? '>' : '<'} ?${ascending ? ` OR ${field} IS NULL` : ''} OR (${field} = ? AND id > ?)`
      values.push(value as SqlValue, value as SqlValue, id)
    }
  }
  const direction = ascending ? 'ASC' : 'DESC'
  // The service binds every number as a real, which a limit refuses: the size is written in.
  const limit = Math.max(1, Math.floor(size))
  return {
    statement: `SELECT ${recordExpression(fields)} AS data FROM ${table} ${where} ORDER BY ${field} IS NULL ${direction}, ${field} ${direction}, id ASC LIMIT ${limit}`,
    values,
  }
}

/** One page of a defined read (which must name its order), after `after` (the first page when null). */
export async function readDefinedPage<K extends TableName, R>(
  query: DefinedQuery<K, R>,
  after: DataRecord | null,
  size = LIST_PAGE_SIZE,
): Promise<R[]> {
  const order = query.order
  if (!order) throw new Error(`A paged read of ${query.kind} needs an order`)
  if (tableQueryRoad(query.kind, query.select, query.embeds) === 'local') {
    const table = query.kind as MirroredTable
    // The next page starts from the last row's order value and id.
    const fields = fieldsWithKeys(query.columns && [...query.columns, order.column, 'id'], query.embeds)
    const { statement, values } = mirrorPageStatement(table, order, after, size, fields)
    const rows = await localSelect<{ data: string }>([table], statement, values)
    const records = rows.map((row) => JSON.parse(row.data) as DataRecord)
    return (query.embeds ? await embedLocal(records, query.embeds) : records) as R[]
  }
  // The key columns stay on the rows: the next page starts from them.
  const keyed = selectWithColumns(query.select, [order.column, 'id'])
  let request = untypedBackend.from(query.kind).select(keyed.select)
  if (after !== null) request = request.or(afterCursor([order], after))
  const { data, error } = await request
    .order(order.column, { ascending: order.ascending ?? true })
    .order('id', { ascending: true })
    .limit(size)
  if (error) throw new Error(error.message)
  return (data ?? []) as R[]
}

/**
 * A defined read shown a page at a time: the first page at once, each further one when
 * `fetchNextPage` is called. Cached under its kind, so a write of the kind reads the pages again.
 */
export function useDefinedPages<K extends TableName, R>(
  query: DefinedQuery<K, R>,
  { enabled = true, size = LIST_PAGE_SIZE }: { enabled?: boolean; size?: number } = {},
) {
  return useInfiniteQuery({
    enabled,
    queryKey: [
      query.kind,
      query.select,
      'pages',
      query.order ?? null,
      size,
      tableQueryRoad(query.kind, query.select, query.embeds),
    ],
    queryFn: ({ pageParam }) => readDefinedPage(query, pageParam, size),
    initialPageParam: null as DataRecord | null,
    getNextPageParam: (last: R[]) =>
      last.length < size ? undefined : ((last[last.length - 1] ?? null) as DataRecord | null),
  })
}
