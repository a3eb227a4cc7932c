// One definition per read: the table, its columns, its related records and its order. The backend's
// select string and the mirror's embed reading are both derived from it, and the rows it returns are
// typed from the backend's catalogue, so a misspelt table, column or relation fails the type check.
// Modules of definitions import this file with its extension and nothing else at run time: the backend's
// conformance suite loads them in Node to send exactly what the screens send.
import type { EmbedSpec } from '../store/embed-local'
import type { MirroredTable } from '../store/mirror-schema'
import type { QueryOrder } from '../store/mirror-query'
import type { Row, TableName } from '../schema/database'

type Field<T extends TableName> = keyof Row<T> & string

interface EmbedBase<T extends TableName> {
  table: T
  /** The related record's columns; all of them when left out. */
  columns?: readonly Field<T>[]
  embeds?: EmbedMap<T>
}

/** A record this row points to: `one` names this row's column holding its id. */
type OneEmbed<P extends TableName, T extends TableName> = EmbedBase<T> & { one: Field<P> }
/** Records that point to this row: `many` names their column holding this row's id. */
type ManyEmbed<T extends TableName> = EmbedBase<T> & { many: Field<T> }

type EmbedOf<P extends TableName> = { [T in TableName]: OneEmbed<P, T> | ManyEmbed<T> }[TableName]

/** Related records by the member name that receives them (the relation name the backend uses). */
export type EmbedMap<P extends TableName> = Record<string, EmbedOf<P>>

type Picked<T extends TableName, C> = C extends readonly (infer F extends keyof Row<T>)[] ? Pick<Row<T>, F> : Row<T>

type EmbeddedRow<E> = E extends { table: infer T extends TableName }
  ? Picked<T, E extends { columns: infer C } ? C : undefined> & Nested<E extends { embeds: infer N } ? N : undefined>
  : never

type Nested<M> =
  M extends Record<string, unknown>
    ? { [K in keyof M]: M[K] extends { many: string } ? EmbeddedRow<M[K]>[] : EmbeddedRow<M[K]> | null }
    : unknown

/** The row a definition returns: the table's chosen columns and each related record. */
export type DefinedRow<K extends TableName, C, E> = Picked<K, C> & Nested<E>

export interface DefinedQuery<K extends TableName, R> {
  readonly kind: K
  /** The backend's select list. */
  readonly select: string
  /** The table's own columns in it; all of them when absent. */
  readonly columns: readonly string[] | undefined
  /** The mirror's reading of the same related records; absent when there are none. */
  readonly embeds: EmbedSpec[] | undefined
  readonly order: QueryOrder | undefined
  /** Carries the row type only; never set. */
  readonly row?: R
}

export type RowOf<Q> = Q extends DefinedQuery<TableName, infer R> ? R : never

interface Definition<K extends TableName, C, E> {
  columns?: C
  embeds?: E
  order?: QueryOrder & { column: Field<K> }
}

interface LooseEmbed {
  table: TableName
  columns?: readonly string[]
  embeds?: Record<string, LooseEmbed>
  one?: string
  many?: string
}

function selectList(columns: readonly string[] | undefined, embeds: Record<string, LooseEmbed> | undefined): string {
  const parts = [...(columns ?? ['*'])]
  for (const [key, embed] of Object.entries(embeds ?? {})) {
    const relation = key === embed.table ? key : `${key}:${embed.table}`
    parts.push(`${relation}(${selectList(embed.columns, embed.embeds)})`)
  }
  return parts.join(', ')
}

function embedSpecs(embeds: Record<string, LooseEmbed>): EmbedSpec[] {
  return Object.entries(embeds).map(([key, embed]) => {
    const nested = embed.embeds ? embedSpecs(embed.embeds) : undefined
    return {
      key,
      // Only mirrored kinds are ever read locally (see tableQueryRoad), so their relations are mirrored too.
      table: embed.table as MirroredTable,
      cardinality: embed.many ? 'many' : 'one',
      localKey: embed.one,
      foreignKey: embed.many,
      // Nested members must survive the projection of the related record.
      select: embed.columns ? [...embed.columns, ...(nested ?? []).map((spec) => spec.key)] : undefined,
      embeds: nested,
    }
  })
}

export function defineQuery<
  K extends TableName,
  const C extends readonly Field<K>[] | undefined = undefined,
  const E extends EmbedMap<K> | undefined = undefined,
>(kind: K, definition: Definition<K, C, E> = {}): DefinedQuery<K, DefinedRow<K, C, E>> {
  const columns = definition.columns as readonly string[] | undefined
  const embeds = definition.embeds as Record<string, LooseEmbed> | undefined
  return {
    kind,
    select: selectList(columns, embeds),
    columns,
    embeds: embeds ? embedSpecs(embeds) : undefined,
    order: definition.order,
  }
}
