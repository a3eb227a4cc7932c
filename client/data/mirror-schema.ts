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

const MIRRORED = new Set<string>(MIRRORED_TABLES)

/** Table names go into statement text, so only the known kinds ever get there. */
export function assertMirroredTable(table: string): asserts table is MirroredTable {
  if (!MIRRORED.has(table)) throw new Error(`Not a mirrored table: ${table}`)
}

export function mirrorTableStatement(table: MirroredTable): string {
  return `CREATE TABLE IF NOT EXISTS ${table} (id TEXT PRIMARY KEY, data TEXT NOT NULL)`
}

export const BOOKKEEPING_TABLE_STATEMENTS = [
  'CREATE TABLE IF NOT EXISTS outbox (id TEXT PRIMARY KEY, table_name TEXT NOT NULL, row_id TEXT NOT NULL, ' +
    'op TEXT NOT NULL, payload TEXT NOT NULL, base_updated_at TEXT, created_at TEXT NOT NULL, ' +
    'attempts INTEGER NOT NULL DEFAULT 0, last_error TEXT)',
  'CREATE TABLE IF NOT EXISTS conflict_log (id TEXT PRIMARY KEY, table_name TEXT NOT NULL, row_id TEXT NOT NULL, ' +
    'local_payload TEXT NOT NULL, server_payload TEXT NOT NULL, detected_at TEXT NOT NULL, resolved_at TEXT)',
  'CREATE TABLE IF NOT EXISTS sync_meta (key TEXT PRIMARY KEY, value TEXT)',
] as const
