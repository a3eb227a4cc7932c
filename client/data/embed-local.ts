import { localGet, localQuery } from './local-store'
import type { MirroredTable } from './mirror-schema'
import type { DataRecord } from './mirror-query'

/** How a mirror read attaches related records, in the shape of the backend's embedded select lists. */
export interface EmbedSpec {
  /** Member that receives the related data: the relation name the backend select list uses. */
  key: string
  table: MirroredTable
  cardinality: 'one' | 'many'
  /** For `one`: the row's field holding the related record's id. */
  localKey?: string
  /** For `many`: the related records' field holding the row's id. */
  foreignKey?: string
  select?: string[]
  embeds?: EmbedSpec[]
}

function project(record: DataRecord, select: string[] | undefined): DataRecord {
  if (!select) return record
  const projected: DataRecord = {}
  for (const field of select) projected[field] = record[field]
  return projected
}

async function embedOne(record: DataRecord, spec: EmbedSpec): Promise<DataRecord | null> {
  const relatedId = record[spec.localKey ?? '']
  if (!relatedId) return null
  const related = await localGet(spec.table, String(relatedId))
  if (!related) return null
  const nested = spec.embeds ? ((await embedLocal([related], spec.embeds))[0] ?? related) : related
  return project(nested, spec.select)
}

async function embedMany(record: DataRecord, spec: EmbedSpec): Promise<DataRecord[]> {
  const related = await localQuery(spec.table, { eq: { [spec.foreignKey ?? '']: record.id as string } })
  const nested = spec.embeds ? await embedLocal(related, spec.embeds) : related
  return nested.map((item) => project(item, spec.select))
}

/** Attaches related mirror records to copies of the given records, one record and spec at a time. */
export async function embedLocal<T extends DataRecord>(records: T[], specs: EmbedSpec[]): Promise<(T & DataRecord)[]> {
  const result: (T & DataRecord)[] = []
  for (const record of records) {
    const copy: DataRecord = { ...record }
    for (const spec of specs) {
      copy[spec.key] = spec.cardinality === 'one' ? await embedOne(record, spec) : await embedMany(record, spec)
    }
    result.push(copy as T)
  }
  return result
}
