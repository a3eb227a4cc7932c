import type { DataRecord } from '../store/mirror-query'

export interface FieldDifference {
  key: string
  localValue: unknown
  serverValue: unknown
}

const IGNORED = new Set(['id', 'updated_at'])

/** Fields whose JSON differs between the offline edit and the kept server record, local order first. */
export function conflictFieldDiff(local: DataRecord, server: DataRecord): FieldDifference[] {
  const keys = [...Object.keys(local), ...Object.keys(server).filter((key) => !Object.hasOwn(local, key))]
  return keys
    .filter((key) => !IGNORED.has(key) && JSON.stringify(local[key]) !== JSON.stringify(server[key]))
    .map((key) => ({ key, localValue: local[key], serverValue: server[key] }))
}

/** How a value shows in the review: a dash when empty, JSON for objects and lists, else its text. */
export function displayConflictValue(value: unknown): string {
  if (value === null || value === undefined) return '—'
  if (typeof value === 'object') return JSON.stringify(value)
  return String(value)
}

/** A field or kind name for display: underscores become spaces (capitalised by style). */
export function humanizeName(name: string): string {
  return name.replaceAll('_', ' ')
}
