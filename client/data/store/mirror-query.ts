import type { SqlValue } from './sql'

export type DataRecord = Record<string, unknown>

export interface QueryOrder {
  column: string
  ascending?: boolean
}

export type FilterValue = string | number | boolean | null | undefined

export interface LocalQueryOptions {
  eq?: Record<string, FilterValue>
  order?: QueryOrder
  /** The fields each record brings; the whole record when left out. */
  fields?: readonly string[]
}

const FIELD_NAME = /^[A-Za-z_][A-Za-z0-9_]*$/

/** The expression a filter reads a field with; the mirror's indexes are built on this very text. */
export function fieldExpression(field: string): string {
  return `json_extract(data, '$.${field}')`
}

/** Field names go into a JSON path inside the statement, so they must be plain identifiers. */
export function assertFieldName(name: string): void {
  if (!FIELD_NAME.test(name)) throw new Error(`Invalid field name: ${name}`)
}

/**
 * What a read takes of each stored record: the whole record, or an object of the named fields only
 * (a field the record lacks reads as null, as the backend answers a listed column), so that a page
 * showing a few fields of a large kind never carries every field across to the page.
 */
export function recordExpression(fields: readonly string[] | undefined): string {
  if (!fields) return 'data'
  const members = [...new Set(fields)].map((field) => {
    assertFieldName(field)
    // The -> operator keeps a nested object or list as JSON inside the new object.
    return `'${field}', data -> '$.${field}'`
  })
  return `json_object(${members.join(', ')})`
}

/** The filter entries that take part in a read: empty values (null, undefined, "") drop out. */
export function keptFilterEntries(eq: Record<string, FilterValue> | undefined): [string, string | number | boolean][] {
  const kept: [string, string | number | boolean][] = []
  for (const [column, value] of Object.entries(eq ?? {})) {
    if (value === null || value === undefined || value === '') continue
    kept.push([column, value])
  }
  return kept
}

/**
 * WHERE clause and values for the kept filters, in a form the mirror's expression indexes serve.
 * A boolean field matches its boolean or its text ("true"/"false"), as the backend's equality
 * filter does on a boolean column: json_extract gives 1 or 0 for a JSON boolean, so such a filter
 * looks up both the text and the number and then keeps only booleans and texts (a numeric 1 is
 * not a true).
 */
export function buildFilterClause(eq: Record<string, FilterValue> | undefined): { clause: string; values: SqlValue[] } {
  const conditions: string[] = []
  const values: SqlValue[] = []
  for (const [column, value] of keptFilterEntries(eq)) {
    assertFieldName(column)
    const field = fieldExpression(column)
    const truth = value === true || value === 'true' ? 'true' : value === false || value === 'false' ? 'false' : null
    if (truth === null) {
      conditions.push(`${field} = ?`)
      values.push(value)
    } else {
      conditions.push(
        `${field} IN ('${truth}', ${truth === 'true' ? 1 : 0}) AND json_type(data, '$.${column}') IN ('${truth}', 'text')`,
      )
    }
  }
  return { clause: conditions.length ? `WHERE ${conditions.join(' AND ')}` : '', values }
}

function isEmpty(value: unknown): boolean {
  return value === null || value === undefined
}

/** Stable in-memory ordering: empty values first ascending, last descending; texts by code unit. */
export function sortRecords<T extends DataRecord>(records: T[], order: QueryOrder): T[] {
  const ascending = order.ascending ?? true
  const direction = ascending ? 1 : -1
  return [...records].sort((left, right) => {
    const a = left[order.column]
    const b = right[order.column]
    if (isEmpty(a) && isEmpty(b)) return 0
    if (isEmpty(a)) return -direction
    if (isEmpty(b)) return direction
    // Native comparison, as the page's language compares mixed values.
    const x = a as string | number
    const y = b as string | number
    if (x < y) return -direction
    if (x > y) return direction
    return 0
  })
}
