import { localQueryIn } from './local-store'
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

function distinctKeys(records: DataRecord[], field: string): string[] {
  const keys = new Set<string>()
  for (const record of records) {
    const value = record[field]
    if (value !== null && value !== undefined && value !== '') keys.add(String(value))
  }
  return [...keys]
}

/**
 * The fields a mirror read must bring for records of the given columns to have their related records
 * attached: the columns, and the keys the attaching follows. Whole records when no columns are named.
 */
export function fieldsWithKeys(
  columns: readonly string[] | undefined,
  specs: readonly EmbedSpec[] | undefined,
): string[] | undefined {
  if (!columns) return undefined
  const fields = new Set(columns)
  for (const spec of specs ?? []) fields.add(spec.cardinality === 'one' ? (spec.localKey ?? '') : 'id')
  fields.delete('')
  return [...fields]
}

/** The related records of every given record for one spec, nested embeds attached and projected. */
async function relatedOf(records: DataRecord[], spec: EmbedSpec): Promise<DataRecord[]> {
  const [field, keys] =
    spec.cardinality === 'one'
      ? ['id', distinctKeys(records, spec.localKey ?? '')]
      : [spec.foreignKey ?? '', distinctKeys(records, 'id')]
  // A spec's select list also names its nested members, which the records do not hold; the field
  // the records are matched by comes along.
  const nested = new Set((spec.embeds ?? []).map((inner) => inner.key))
  const columns = spec.select?.filter((member) => !nested.has(member))
  const related = await localQueryIn(
    spec.table,
    field,
    keys,
    fieldsWithKeys(columns && [...columns, field], spec.embeds),
  )
  return spec.embeds ? embedLocal(related, spec.embeds) : related
}

function groupBy(records: DataRecord[], field: string): Map<string, DataRecord[]> {
  const groups = new Map<string, DataRecord[]>()
  for (const record of records) {
    const key = String(record[field])
    const group = groups.get(key)
    if (group) group.push(record)
    else groups.set(key, [record])
  }
  return groups
}

/**
 * Attaches related mirror records to copies of the given records: one read per spec (and per
 * nested spec) whatever the number of records. The specs' reads go out together: each is a round
 * trip to the shell, and one after another they add up on every page that embeds.
 */
export async function embedLocal<T extends DataRecord>(records: T[], specs: EmbedSpec[]): Promise<(T & DataRecord)[]> {
  const copies: DataRecord[] = records.map((record) => ({ ...record }))
  const relatedBySpec = await Promise.all(specs.map((spec) => relatedOf(records, spec)))
  for (const [index, spec] of specs.entries()) {
    const related = relatedBySpec[index] ?? []
    if (spec.cardinality === 'one') {
      const byId = new Map(related.map((item) => [String(item.id), project(item, spec.select)]))
      records.forEach((record, index) => {
        const key = record[spec.localKey ?? '']
        copies[index]![spec.key] = key ? (byId.get(String(key)) ?? null) : null
      })
    } else {
      const byOwner = groupBy(related, spec.foreignKey ?? '')
      records.forEach((record, index) => {
        copies[index]![spec.key] = (byOwner.get(String(record.id)) ?? []).map((item) => project(item, spec.select))
      })
    }
  }
  return copies as (T & DataRecord)[]
}
