// A figure read once for both roads: counts and sums of a kind's rows, grouped by some of its
// columns. The backend answers it in the table dialect's aggregate form (`status, days:count()`), the
// mirror with SQL over its rows, so a page never downloads a table to count it.
import type { FilterValue } from '../store/mirror-query'
import type { Row, TableName } from '../schema/database'

type Field<K extends TableName> = keyof Row<K> & string
type NumberField<K extends TableName> = { [F in Field<K>]: Row<K>[F] extends number | null ? F : never }[Field<K>]

/** `count`: the rows of each group; `sum`: the total of a number column over them. */
export type Measure<K extends TableName> = { count: true } | { sum: NumberField<K> }

export interface DefinedAggregate<K extends TableName, R> {
  readonly kind: K
  readonly groupBy: readonly string[]
  readonly measures: Readonly<Record<string, { count: true } | { sum: string }>>
  /** The backend's select list. */
  readonly select: string
  /** Carries the row type only; never set. */
  readonly row?: R
}

/** One row per group: the grouping columns' values and each measure (a sum over no value is null). */
export type AggregateRow<K extends TableName, G extends readonly Field<K>[], M> = Pick<Row<K>, G[number]> & {
  [N in keyof M]: M[N] extends { count: true } ? number : number | null
}

export function defineAggregate<
  K extends TableName,
  const G extends readonly Field<K>[],
  const M extends Record<string, Measure<K>>,
>(kind: K, definition: { groupBy: G; measures: M }): DefinedAggregate<K, AggregateRow<K, G, M>> {
  const measures = definition.measures as Record<string, { count: true } | { sum: string }>
  const parts: string[] = [...definition.groupBy]
  for (const [name, measure] of Object.entries(measures))
    parts.push('sum' in measure ? `${name}:${measure.sum}.sum()` : `${name}:count()`)
  return { kind, groupBy: definition.groupBy, measures, select: parts.join(', ') }
}

/** The filters of one read of a figure; empty values drop out, as in every read. */
export type AggregateFilter = Record<string, FilterValue>
