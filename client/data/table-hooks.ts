import { useMutation, useQueries, useQuery, useQueryClient } from '@tanstack/react-query'
import type { QueryKey } from '@tanstack/react-query'
import { backendClient } from '../core/backend/backend-client'
import { isDesktop } from './desktop'
import { embedLocal } from './embed-local'
import type { EmbedSpec } from './embed-local'
import { localQuery } from './local-store'
import type { MirroredTable } from './mirror-schema'
import { keptFilterEntries } from './mirror-query'
import type { DataRecord, FilterValue, QueryOrder } from './mirror-query'
import { readAllPages } from './paged-read'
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
] as const satisfies readonly MirroredTable[]

const ROUTED = new Set<string>(LOCAL_ROUTED_TABLES)

export interface TableQueryOptions {
  select?: string
  order?: QueryOrder
  eq?: Record<string, FilterValue>
  enabled?: boolean
  embeds?: EmbedSpec[]
}

export type Road = 'local' | 'remote'

/** Local in the desktop shell for routed kinds; the backend otherwise (re-evaluated on every call). */
export function tableRoad(kind: string): Road {
  return isDesktop() && ROUTED.has(kind) ? 'local' : 'remote'
}

/** A read with an embedded select list and no local embeds can only be answered by the backend. */
export function tableQueryRoad(kind: string, select: string, embeds: EmbedSpec[] | undefined): Road {
  return tableRoad(kind) === 'local' && (!select.includes('(') || embeds !== undefined) ? 'local' : 'remote'
}

export function tableQueryKey(kind: string, options: TableQueryOptions): QueryKey {
  const select = options.select ?? '*'
  return [
    kind,
    select,
    options.order?.column ?? null,
    keptFilterEntries(options.eq),
    tableQueryRoad(kind, select, options.embeds),
  ]
}

async function readTable<T extends DataRecord>(kind: string, options: TableQueryOptions): Promise<T[]> {
  const select = options.select ?? '*'
  if (tableQueryRoad(kind, select, options.embeds) === 'local') {
    const records = await localQuery<T>(kind as MirroredTable, { eq: options.eq, order: options.order })
    return options.embeds ? embedLocal(records, options.embeds) : records
  }
  // Paged and ordered by id after the caller's order, so pages never overlap or skip a row.
  return readAllPages<T>((from, to, counted) => {
    let request = backendClient.from(kind).select(select, counted ? { count: 'exact' } : undefined)
    for (const [column, value] of keptFilterEntries(options.eq)) request = request.eq(column, value)
    if (options.order) request = request.order(options.order.column, { ascending: options.order.ascending ?? true })
    return request.order('id', { ascending: true }).range(from, to)
  })
}

export function useTableQuery<T extends DataRecord = DataRecord>(kind: string, options: TableQueryOptions = {}) {
  return useQuery({
    queryKey: tableQueryKey(kind, options),
    queryFn: () => readTable<T>(kind, options),
    enabled: options.enabled ?? true,
  })
}

/** Several reads of one kind at once (one per filter), each cached and invalidated like `useTableQuery`'s. */
export function useTableQueries<T extends DataRecord = DataRecord>(kind: string, list: TableQueryOptions[]) {
  return useQueries({
    queries: list.map((options) => ({
      queryKey: tableQueryKey(kind, options),
      queryFn: () => readTable<T>(kind, options),
      enabled: options.enabled ?? true,
    })),
  })
}

function useInvalidateKind(kind: string) {
  const queryClient = useQueryClient()
  return () => queryClient.invalidateQueries({ queryKey: [kind] })
}

export function useTableSave(kind: string) {
  const invalidate = useInvalidateKind(kind)
  return useMutation({
    mutationFn: (input: SaveInput) =>
      tableRoad(kind) === 'local' ? saveLocal(kind as MirroredTable, input) : saveRemote(kind, input),
    onSuccess: invalidate,
  })
}

export function useTableDelete(kind: string) {
  const invalidate = useInvalidateKind(kind)
  return useMutation({
    mutationFn: (id: string) =>
      tableRoad(kind) === 'local' ? deleteLocal(kind as MirroredTable, id) : deleteRemote(kind, id),
    onSuccess: invalidate,
  })
}

export function useTableUpsert(kind: string, conflictColumns: string) {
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
