/** The mirrored record kinds, in table-creation and pull order. */
export const MIRRORED_TABLES = [
  'schools',
  'profiles',
  'students',
  'teachers',
  'classes',
  'subjects',
  'class_subjects',
  'academic_years',
  'terms',
  'enrollments',
  'attendance',
  'assessment_types',
  'assessments',
  'marks',
  'grade_bands',
  'announcements',
  'fee_items',
  'student_fees',
  'invoices',
  'invoice_items',
  'payments',
  'guardians',
  'student_guardians',
  'guardian_links',
  'timetable_slots',
  'report_remarks',
] as const

export type MirroredTable = (typeof MIRRORED_TABLES)[number]

/**
 * The backend's unique keys that name a record by what it is about (a student's attendance on a
 * day, a mark for an assessment): two devices writing the same key mean the same record, so a
 * local insert on such a key is pushed as an upsert and resolved against the backend's row.
 * Generated numbers (invoice references, receipt numbers) are left out: two payments that drew
 * the same number offline are two payments, never one.
 */
export const NATURAL_KEYS: Partial<Record<MirroredTable, readonly (readonly string[])[]>> = {
  attendance: [['student_id', 'class_id', 'date']],
  marks: [
    ['assessment_id', 'student_id'],
    ['student_id', 'subject_id', 'term_id', 'assessment_type_id'],
  ],
  student_fees: [['student_id', 'fee_item_id', 'term_id']],
  report_remarks: [['student_id', 'term_id']],
}

const MIRRORED = new Set<string>(MIRRORED_TABLES)

/** Table names go into statement text, so only the known kinds ever get there. */
export function assertMirroredTable(table: string): asserts table is MirroredTable {
  if (!MIRRORED.has(table)) throw new Error(`Not a mirrored table: ${table}`)
}

export function mirrorTableStatement(table: MirroredTable): string {
  return `CREATE TABLE IF NOT EXISTS ${table} (id TEXT PRIMARY KEY, data TEXT NOT NULL)`
}

/**
 * Fields the screens filter mirror reads by, per kind: each list is one expression index. The
 * school is left out: a mirror holds one school, so every row would share the key.
 */
export const MIRROR_INDEXES: Partial<Record<MirroredTable, readonly (readonly string[])[]>> = {
  students: [['profile_id']],
  teachers: [['profile_id']],
  classes: [['teacher_id']],
  class_subjects: [['class_id'], ['teacher_id']],
  terms: [['academic_year_id']],
  enrollments: [['class_id'], ['student_id']],
  attendance: [
    ['class_id', 'date'],
    ['student_id', 'date'],
    // The dashboard counts one day of the whole school.
    ['date'],
    // The students' and teachers' lists count every record by status per student and per class:
    // these indexes hold both fields, so the count walks the index in its order and never the rows.
    ['student_id', 'status'],
    ['class_id', 'status'],
  ],
  assessments: [['class_subject_id'], ['term_id']],
  marks: [['assessment_id'], ['student_id', 'term_id'], ['class_id', 'term_id']],
  announcements: [['class_id']],
  fee_items: [['class_id'], ['term_id']],
  student_fees: [['student_id'], ['term_id']],
  invoices: [['student_id']],
  invoice_items: [['invoice_id']],
  payments: [['student_id'], ['invoice_id'], ['term_id']],
  student_guardians: [['student_id'], ['guardian_id']],
  guardian_links: [['parent_profile_id'], ['student_id']],
  timetable_slots: [['class_id'], ['teacher_id'], ['term_id']],
  report_remarks: [['student_id', 'term_id']],
}

// The same text as the filters' fieldExpression (mirror-query.ts): SQLite uses an expression index
// only for an identical expression. Kept here too, as this module imports nothing.
const indexedField = (field: string) => `json_extract(data, '$.${field}')`

/** A kind's expression indexes, by name and creating statement. */
export function tableIndexes(table: MirroredTable): { name: string; create: string }[] {
  return (MIRROR_INDEXES[table] ?? []).map((fields) => {
    const name = `${table}_by_${fields.join('_')}`
    return { name, create: `CREATE INDEX IF NOT EXISTS ${name} ON ${table} (${fields.map(indexedField).join(', ')})` }
  })
}

export function mirrorIndexStatements(): string[] {
  // The pull asks, for every page, which rows a pending change holds.
  const statements = ['CREATE INDEX IF NOT EXISTS outbox_by_row ON outbox (table_name, row_id)']
  for (const table of MIRRORED_TABLES) statements.push(...tableIndexes(table).map((index) => index.create))
  return statements
}

export const BOOKKEEPING_TABLE_STATEMENTS = [
  'CREATE TABLE IF NOT EXISTS outbox (id TEXT PRIMARY KEY, table_name TEXT NOT NULL, row_id TEXT NOT NULL, ' +
    'op TEXT NOT NULL, payload TEXT NOT NULL, base_updated_at TEXT, created_at TEXT NOT NULL, ' +
    'attempts INTEGER NOT NULL DEFAULT 0, last_error TEXT)',
  'CREATE TABLE IF NOT EXISTS conflict_log (id TEXT PRIMARY KEY, table_name TEXT NOT NULL, row_id TEXT NOT NULL, ' +
    'local_payload TEXT NOT NULL, server_payload TEXT NOT NULL, detected_at TEXT NOT NULL, resolved_at TEXT)',
  'CREATE TABLE IF NOT EXISTS sync_meta (key TEXT PRIMARY KEY, value TEXT)',
] as const
