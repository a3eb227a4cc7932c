import { useQuery } from '@tanstack/react-query'
import { backendClient } from '../../../core/backend/backend-client'
import { embedLocal } from '../../../data/embed-local'
import type { EmbedSpec } from '../../../data/embed-local'
import { localQuery } from '../../../data/local-store'
import type { MirroredTable } from '../../../data/mirror-schema'
import type { DataRecord } from '../../../data/mirror-query'
import { tableQueryKey, tableQueryRoad } from '../../../data/table-hooks'

/** Rows per request; a hosted backend may cap a single reply below what a school holds. */
export const PAGE_SIZE = 1000

type PageReader = (from: number, to: number) => PromiseLike<{ data: unknown; error: { message: string } | null }>

/** Reads page after page until a short page, so figures never rest on a truncated list. */
export async function readAllPages(readPage: PageReader, pageSize = PAGE_SIZE): Promise<DataRecord[]> {
  const rows: DataRecord[] = []
  for (let from = 0; ; from += pageSize) {
    const { data, error } = await readPage(from, from + pageSize - 1)
    if (error) throw new Error(error.message)
    const page = (data ?? []) as DataRecord[]
    rows.push(...page)
    if (page.length < pageSize) return rows
  }
}

/**
 * Every row of a kind: the mirror inside the desktop shell (it holds the whole school),
 * paged backend reads elsewhere. Keyed under the kind so its invalidations reach it.
 */
export function useCompleteTable(kind: string, select: string, embeds?: EmbedSpec[]) {
  const road = tableQueryRoad(kind, select, embeds)
  return useQuery({
    queryKey: [...tableQueryKey(kind, { select, embeds }), 'complete'],
    queryFn: async () => {
      if (road === 'local') {
        const rows = await localQuery(kind as MirroredTable)
        return embeds ? embedLocal(rows, embeds) : rows
      }
      // A stable order keeps pages from overlapping or skipping rows between requests.
      return readAllPages((from, to) => backendClient.from(kind).select(select).order('id').range(from, to))
    },
  })
}
