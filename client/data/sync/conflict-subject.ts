// What a conflict card says about its record: the record in words (a student's name, the class,
// the day, the fee item …) and the reason of a refusal in the system's words, never the
// database's message.
import { MIRRORED_TABLES } from '../store/mirror-schema'
import type { MirroredTable } from '../store/mirror-schema'
import type { DataRecord } from '../store/mirror-query'

export type RecordLookup = (kind: MirroredTable, id: string) => Promise<DataRecord | null>

// Related records that name what a record is about, in the order they are told.
const REFERENCES: readonly { field: string; kind: MirroredTable }[] = [
  { field: 'student_id', kind: 'students' },
  { field: 'guardian_id', kind: 'guardians' },
  { field: 'teacher_id', kind: 'teachers' },
  { field: 'class_id', kind: 'classes' },
  { field: 'subject_id', kind: 'subjects' },
  { field: 'assessment_id', kind: 'assessments' },
  { field: 'assessment_type_id', kind: 'assessment_types' },
  { field: 'fee_item_id', kind: 'fee_items' },
  { field: 'invoice_id', kind: 'invoices' },
  { field: 'term_id', kind: 'terms' },
  { field: 'academic_year_id', kind: 'academic_years' },
]

const NAME_FIELDS = ['full_name', 'name', 'title', 'reference', 'receipt_number', 'description'] as const
const DAY_FIELDS = ['date', 'due_date', 'paid_at'] as const

function text(value: unknown): string {
  return typeof value === 'string' ? value.trim() : typeof value === 'number' ? String(value) : ''
}

/** A record's own name: a person's first and last names, else its name, title or number. */
export function recordName(record: DataRecord): string {
  const person = [text(record.first_name), text(record.last_name)].filter(Boolean).join(' ')
  if (person) return person
  for (const field of NAME_FIELDS) if (text(record[field])) return text(record[field])
  return ''
}

function dayText(value: string, language: string): string {
  const day = /^\d{4}-\d{2}-\d{2}/.exec(value)?.[0]
  const time = day ? Date.parse(`${day}T00:00:00Z`) : Number.NaN
  if (Number.isNaN(time)) return value
  return new Date(time).toLocaleDateString(language, {
    day: 'numeric',
    month: 'short',
    year: 'numeric',
    timeZone: 'UTC',
  })
}

/**
 * The words that name a record: its own name, the names of the records it is about, and its day.
 * A related record this device does not hold is left out rather than shown as an id.
 */
export async function describeRecord(record: DataRecord, lookup: RecordLookup, language: string): Promise<string[]> {
  const parts: string[] = []
  const own = recordName(record)
  if (own) parts.push(own)
  for (const { field, kind } of REFERENCES) {
    const id = text(record[field])
    if (!id) continue
    const related = await lookup(kind, id)
    const name = related ? recordName(related) : ''
    if (name && !parts.includes(name)) parts.push(name)
  }
  const day = DAY_FIELDS.map((field) => text(record[field])).find(Boolean)
  if (day) parts.push(dayText(day, language))
  return parts
}

/**
 * The words of a conflict-log row's record. A given-up update's entry holds only the fields it
 * changed, so the mirror's copy fills in the rest; the backend's record (when the log holds one)
 * has the final word.
 */
export async function conflictSubject(
  row: { table_name: string; row_id: string; local_payload: string; server_payload: string },
  lookup: RecordLookup,
  language: string,
): Promise<string> {
  if (!(MIRRORED_TABLES as readonly string[]).includes(row.table_name)) return ''
  const copy = await lookup(row.table_name as MirroredTable, row.row_id)
  const local = JSON.parse(row.local_payload) as DataRecord
  const server = JSON.parse(row.server_payload) as DataRecord
  const record = { ...copy, ...local, ...(server.__push_failed__ === true ? {} : server) }
  return (await describeRecord(record, lookup, language)).join(' · ')
}

export type FailureReason =
  'duplicate' | 'missingReference' | 'missingValue' | 'invalidValue' | 'notAllowed' | 'gone' | 'unreachable' | 'refused'

const REASONS: readonly [RegExp, FailureReason][] = [
  [/duplicate key|unique constraint|already exists/i, 'duplicate'],
  [/foreign key|referenced row/i, 'missingReference'],
  [/not-null|null value/i, 'missingValue'],
  [/row-level security|permission denied|not allowed|cannot be changed|must name|jwt|unauthori[sz]ed/i, 'notAllowed'],
  [/^No \w+ record with id .* was updated$/, 'gone'],
  [/fetch failed|failed to fetch|network|load failed|timed? ?out/i, 'unreachable'],
  [/check constraint|invalid input|out of range|violates/i, 'invalidValue'],
]

/** Why the backend refused a change, as one of the reasons the review names in its own words. */
export function failureReason(message: string | null | undefined): FailureReason {
  const found = REASONS.find(([pattern]) => pattern.test(message ?? ''))
  return found ? found[1] : 'refused'
}
