import { useMutation, useQueries, useQuery, useQueryClient } from '@tanstack/react-query'
import type { QueryKey, UseQueryResult } from '@tanstack/react-query'
import { useMemo } from 'react'
import { untypedBackend } from '../../core/backend/backend-client'
import { isDesktop } from '../store/desktop'
import { embedLocal, fieldsWithKeys } from '../store/embed-local'
import type { EmbedSpec } from '../store/embed-local'
import { localAggregate, localQuery, localQueryIn } from '../store/local-store'
import type { MirroredTable } from '../store/mirror-schema'
import { keptFilterEntries } from '../store/mirror-query'
import type { DataRecord, FilterValue, QueryOrder } from '../store/mirror-query'
import {
  filterValue,
  readAggregatePages,
  readKeysetPages,
  readOrderedPages,
  selectWithColumns,
  selectWithId,
} from './paged-read'
import type { DefinedAggregate } from '../queries/define-aggregate'
import { defineQuery } from '../queries/define-query'
import type { DefinedQuery } from '../queries/define-query'
import type { Row, TableName } from '../schema/database'
import {
  deleteLocal,
  deleteRemote,
  saveLocal,
  saveRemote,
  splitConflictColumns,
  upsertLocal,
  upsertRemote,
} from './record-roads'
import type { SaveInput } from './record-roads'

/** Kinds the generic hooks read from the mirror and write through the outbox in the desktop shell. */
export const LOCAL_ROUTED_TABLES = [
  'academic_years',
  'terms',
  'subjects',
  'class_subjects',
  'grade_bands',
  'attendance',
  'assessment_types',
  'assessments',
  'marks',
  'fee_items',
  'student_fees',
  'invoices',
  'invoice_items',
  'payments',
  'guardians',
  'student_guardians',
  'announcements',
  'report_remarks',
  'enrollments',
  'classes',
  'profiles',
  'students',
  'teachers',
  'timetable_slots',
] as const satisfies readonly MirroredTable[]

const ROUTED = new Set<string>(LOCAL_ROUTED_TABLES)

/** What a screen chooses at the call: which rows, in which order, and whether to read yet. */
export interface ReadOptions {
  order?: QueryOrder
  eq?: Record<string, FilterValue>
  enabled?: boolean
}

/** A whole read: the call's options with the definition's select list and mirror embeds. */
export interface TableQueryOptions extends ReadOptions {
  select?: string
  /** The table's own columns of the select list, for the mirror's read; every column when absent. */
  columns?: readonly string[]
  embeds?: EmbedSpec[]
}

export type Road = 'local' | 'remote'

/** Local in the desktop shell for routed kinds; the backend otherwise (re-evaluated on every call). */
export function tableRoad(kind: TableName): Road {
  return isDesktop() && ROUTED.has(kind) ? 'local' : 'remote'
}

/** A read with an embedded select list and no local embeds can only be answered by the backend. */
export function tableQueryRoad(kind: TableName, select: string, embeds: EmbedSpec[] | undefined): Road {
  return tableRoad(kind) === 'local' && (!select.includes('(') || embeds !== undefined) ? 'local' : 'remote'
}

export function tableQueryKey(kind: TableName, options: TableQueryOptions): QueryKey {
  const select = options.select ?? '*'
  return [
    kind,
    select,
    options.order?.column ?? null,
    keptFilterEntries(options.eq),
    tableQueryRoad(kind, select, options.embeds),
  ]
}

type RemoteRead = ReturnType<ReturnType<typeof untypedBackend.from>['select']>

/**
 * Every row of a backend read in id order, each page after the last id seen; `narrow` adds the read's
 * filters. A select list that leaves the id out gets it added, then dropped again.
 */
async function readRemoteById<T>(
  kind: TableName,
  select: string,
  narrow: (request: RemoteRead) => RemoteRead,
): Promise<T[]> {
  const withId = selectWithId(select)
  const rows = await readKeysetPages<DataRecord>((afterId, size, counted) => {
    let request = narrow(untypedBackend.from(kind).select(withId, counted ? { count: 'exact' } : undefined))
    if (afterId !== null) request = request.gt('id', afterId)
    return request.order('id', { ascending: true }).limit(size)
  })
  if (withId !== select) for (const row of rows) delete row.id
  return rows as T[]
}

async function readTable<T>(kind: TableName, options: TableQueryOptions): Promise<T[]> {
  const select = options.select ?? '*'
  if (tableQueryRoad(kind, select, options.embeds) === 'local') {
    const records = await localQuery(kind as MirroredTable, {
      eq: options.eq,
      order: options.order,
      fields: fieldsWithKeys(options.columns, options.embeds),
    })
    // The mirror holds the backend's rows as they were pulled: the catalogue's row type describes them.
    return (options.embeds ? await embedLocal(records, options.embeds) : records) as T[]
  }
  // Without an order of the caller's, pages follow the id.
  if (!options.order) {
    return readRemoteById<T>(kind, select, (request) => {
      for (const [column, value] of keptFilterEntries(options.eq)) request = request.eq(column, value)
      return request
    })
  }
  // Pages follow the caller's order, then the id, so they never overlap or skip a row.
  const order = [options.order]
  const keyed = selectWithColumns(select, [options.order.column, 'id'])
  const rows = await readOrderedPages<DataRecord>(order, (after, size, counted) => {
    let request = untypedBackend.from(kind).select(keyed.select, counted ? { count: 'exact' } : undefined)
    for (const [column, value] of keptFilterEntries(options.eq)) request = request.eq(column, value)
    if (after !== null) request = request.or(after)
    for (const key of order) request = request.order(key.column, { ascending: key.ascending ?? true })
    return request.order('id', { ascending: true }).limit(size)
  })
  for (const row of rows) for (const column of keyed.added) delete row[column]
  return rows as T[]
}

function readOf<K extends TableName, R>(query: DefinedQuery<K, R>, options: ReadOptions): TableQueryOptions {
  return {
    ...options,
    order: options.order ?? query.order,
    select: query.select,
    columns: query.columns,
    embeds: query.embeds,
  }
}

/** A defined read outside a hook, on the same road as the hooks take. */
export function readDefined<K extends TableName, R>(
  query: DefinedQuery<K, R>,
  options: ReadOptions = {},
): Promise<R[]> {
  return readTable<R>(query.kind, readOf(query, options))
}

/** A defined read (see `defineQuery`): its rows typed with the columns and related records it names. */
export function useDefinedQuery<K extends TableName, R>(query: DefinedQuery<K, R>, options: ReadOptions = {}) {
  const read = readOf(query, options)
  return useQuery({
    queryKey: tableQueryKey(query.kind, read),
    queryFn: () => readTable<R>(query.kind, read),
    enabled: options.enabled ?? true,
  })
}

/** Several defined reads of one kind at once (one per filter), each cached and invalidated like `useDefinedQuery`'s. */
export function useDefinedQueries<K extends TableName, R>(query: DefinedQuery<K, R>, list: ReadOptions[]) {
  return useQueries({
    queries: list.map((options) => {
      const read = readOf(query, options)
      return {
        queryKey: tableQueryKey(query.kind, read),
        queryFn: () => readTable<R>(query.kind, read),
        enabled: options.enabled ?? true,
      }
    }),
  })
}

/** Reads taken together: each read's state, and the rows of them all in one list. */
export interface JoinedReads<R> {
  reads: UseQueryResult<R[]>[]
  data: R[]
}

// One function for every call, so the library keeps the joined list until a read changes.
function joinReads<R>(reads: UseQueryResult<R[]>[]): JoinedReads<R> {
  return { reads, data: reads.flatMap((read) => read.data ?? []) }
}

/** Values per request when a read names its rows by a list (keeps each address short). */
const IN_LIST_CHUNK = 100

/** Rows whose `column` holds anything but `value`, or nothing. */
interface OutsideFilter {
  column: string
  value: string
}

async function readTableIn<K extends TableName, R>(
  query: DefinedQuery<K, R>,
  column: string,
  values: readonly string[],
  outside?: OutsideFilter,
): Promise<R[]> {
  if (tableQueryRoad(query.kind, query.select, query.embeds) === 'local') {
    // The rows another read brings are left out here, so the column telling them apart comes along.
    const columns = query.columns && outside ? [...query.columns, outside.column] : query.columns
    let records = await localQueryIn(
      query.kind as MirroredTable,
      column,
      [...values],
      fieldsWithKeys(columns, query.embeds),
    )
    if (outside) records = records.filter((record) => record[outside.column] !== outside.value)
    return (query.embeds ? await embedLocal(records, query.embeds) : records) as R[]
  }
  return readRemoteById<R>(query.kind, query.select, (request) => {
    const listed = request.in(column, [...values])
    return outside ? listed.or(`${outside.column}.is.null,${outside.column}.neq.${filterValue(outside.value)}`) : listed
  })
}

/**
 * A defined read of the rows whose `column` holds one of `values`, one request per hundred values,
 * joined: a screen reads the rows of the records it shows, in a few requests, never the whole kind.
 * `outside` leaves out the rows another read of the screen already brings.
 */
export function useDefinedQueryIn<K extends TableName, R>(
  query: DefinedQuery<K, R>,
  column: keyof Row<K> & string,
  values: readonly string[],
  enabled = true,
  outside?: { column: keyof Row<K> & string; value: string },
) {
  const chunks = useMemo(() => {
    const sorted = [...new Set(values)].sort()
    const list: string[][] = []
    for (let i = 0; i < sorted.length; i += IN_LIST_CHUNK) list.push(sorted.slice(i, i + IN_LIST_CHUNK))
    return list
  }, [values])
  return useQueries({
    queries: chunks.map((chunk) => ({
      queryKey: [query.kind, query.select, 'in', column, chunk, outside ?? null, tableRoad(query.kind)],
      queryFn: () => readTableIn(query, column, chunk, outside),
      enabled,
    })),
    combine: joinReads<R>,
  })
}

/** Every column of a kind's rows. */
export function useTableQuery<K extends TableName>(kind: K, options: ReadOptions = {}) {
  return useDefinedQuery(defineQuery(kind), options)
}

/** Several whole-row reads of one kind at once (one per filter). */
export function useTableQueries<K extends TableName>(kind: K, list: ReadOptions[]) {
  return useDefinedQueries(defineQuery(kind), list)
}

/** A figure outside a hook, on the same road as `useAggregate` takes. */
export async function readAggregate<K extends TableName, R>(
  aggregate: DefinedAggregate<K, R>,
  eq?: Record<string, FilterValue>,
): Promise<R[]> {
  const { kind, groupBy, measures } = aggregate
  if (tableRoad(kind) === 'local') return (await localAggregate(kind as MirroredTable, groupBy, measures, eq)) as R[]
  const rows = await readAggregatePages(groupBy, (after, size) => {
    let request = untypedBackend.from(kind).select(aggregate.select)
    for (const [column, value] of keptFilterEntries(eq)) request = request.eq(column, value)
    const [first] = groupBy
    if (first !== undefined) {
      if (after !== null) request = request.gte(first, after)
      for (const column of groupBy) request = request.order(column, { ascending: true })
    }
    return request.limit(size)
  })
  return rows as R[]
}

/**
 * A figure (see `defineAggregate`): the mirror's SQL in the desktop shell for mirrored kinds, the
 * backend's grouped read elsewhere. Cached under its kind, so a write of the kind refreshes it.
 */
export function useAggregate<K extends TableName, R>(
  aggregate: DefinedAggregate<K, R>,
  options: { eq?: Record<string, FilterValue>; enabled?: boolean } = {},
) {
  return useQuery({
    queryKey: [aggregate.kind, 'aggregate', aggregate.select, keptFilterEntries(options.eq), tableRoad(aggregate.kind)],
    queryFn: () => readAggregate(aggregate, options.eq),
    enabled: options.enabled ?? true,
  })
}

function useInvalidateKind(kind: TableName) {
  const queryClient = useQueryClient()
  return () => queryClient.invalidateQueries({ queryKey: [kind] })
}

export function useTableSave(kind: TableName) {
  const invalidate = useInvalidateKind(kind)
  return useMutation({
    mutationFn: (input: SaveInput) =>
      tableRoad(kind) === 'local' ? saveLocal(kind as MirroredTable, input) : saveRemote(kind, input),
    onSuccess: invalidate,
  })
}

export function useTableDelete(kind: TableName) {
  const invalidate = useInvalidateKind(kind)
  return useMutation({
    mutationFn: (id: string) =>
      tableRoad(kind) === 'local' ? deleteLocal(kind as MirroredTable, id) : deleteRemote(kind, id),
    onSuccess: invalidate,
  })
}

export function useTableUpsert(kind: TableName, conflictColumns: string) {
  const invalidate = useInvalidateKind(kind)
  return useMutation({
    mutationFn: async (records: DataRecord[]) => {
      if (records.length === 0) return
      const columns = splitConflictColumns(conflictColumns).join(',')
      if (tableRoad(kind) === 'local') await upsertLocal(kind as MirroredTable, records, columns)
      else await upsertRemote(kind, records, columns)
    },
    onSuccess: invalidate,
  })
}
