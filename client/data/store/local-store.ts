import {
  BOOKKEEPING_TABLE_STATEMENTS,
  MIRRORED_TABLES,
  assertMirroredTable,
  mirrorIndexStatements,
  mirrorTableStatement,
} from './mirror-schema'
import type { MirroredTable } from './mirror-schema'
import { assertFieldName, buildFilterClause, fieldExpression, recordExpression, sortRecords } from './mirror-query'
import type { DataRecord, FilterValue, LocalQueryOptions } from './mirror-query'
import type { SqlDatabase, SqlOpener, SqlValue } from './sql'
import { sessionUserId } from './session-user'
import { firstPull } from '../sync/first-pull'

// One database file per account keeps accounts apart: another account signing in on this machine
// never sees the mirror, pending changes or conflicts of the previous one, whose file waits for it.
const ACCOUNT_ID = /^[A-Za-z0-9_-]{1,64}$/

// The SQL service's page-side binding loads on demand, so browsers never fetch it.
let opener: SqlOpener = async (url) => (await import('../../native/sql')).load(url)
let boundAccount: string | null = null
const openings = new Map<string, Promise<SqlDatabase>>()

export function localDbUrl(accountId: string): string {
  return `sqlite:talvo-local-${accountId}.db`
}

/** Replaces how databases are opened (the shell's SQL service by default). */
export function setSqlOpener(open: SqlOpener): void {
  opener = open
}

/**
 * Points the local store at an account's data. Called with the session's user at every profile
 * read, so each sign-in is checked before that account's first local read, write or sync run.
 */
export function bindLocalAccount(accountId: string): void {
  if (!ACCOUNT_ID.test(accountId)) throw new Error(`Invalid account id for the local store: ${accountId}`)
  boundAccount = accountId
}

/** The account whose store local operations use now, if one is known yet. */
export function localAccount(): string | null {
  return boundAccount
}

async function openFor(accountId: string): Promise<SqlDatabase> {
  const db = await opener(localDbUrl(accountId))
  // One call creates everything: a bridge round trip per statement would slow every start.
  const statements = [
    ...MIRRORED_TABLES.map(mirrorTableStatement),
    ...BOOKKEEPING_TABLE_STATEMENTS,
    ...mirrorIndexStatements(),
  ]
  await db.execute(statements.join(';\n'))
  return db
}

/** The signed-in account's database, opened once per page load; a failed open stays failed. */
export async function getLocalDb(): Promise<SqlDatabase> {
  if (boundAccount === null) {
    const userId = await sessionUserId()
    if (userId === null) throw new Error('The local store needs a signed-in account')
    bindLocalAccount(userId)
  }
  const accountId = boundAccount as string
  let opening = openings.get(accountId)
  if (!opening) {
    opening = openFor(accountId)
    openings.set(accountId, opening)
  }
  return opening
}

/** One statement of a call, with its positional values. */
export interface Statement {
  sql: string
  values: SqlValue[]
}

export function upsertStatement(table: MirroredTable, record: DataRecord): Statement {
  assertMirroredTable(table)
  return {
    sql: `INSERT OR REPLACE INTO ${table} (id, data) VALUES (?, ?)`,
    values: [record.id as string, JSON.stringify(record)],
  }
}

export function deleteStatement(table: MirroredTable, id: string): Statement {
  assertMirroredTable(table)
  return { sql: `DELETE FROM ${table} WHERE id = ?`, values: [id] }
}

/** Runs statements in one call and one transaction: all of them take effect, or none. */
export async function inTransaction(db: SqlDatabase, statements: Statement[]): Promise<void> {
  await db.execute(
    `BEGIN IMMEDIATE;\n${statements.map((statement) => statement.sql).join(';\n')};\nCOMMIT`,
    statements.flatMap((statement) => statement.values),
  )
}

export async function upsertRow(db: SqlDatabase, table: MirroredTable, record: DataRecord): Promise<void> {
  const { sql, values } = upsertStatement(table, record)
  await db.execute(sql, values)
}

export async function deleteRow(db: SqlDatabase, table: MirroredTable, id: string): Promise<void> {
  const { sql, values } = deleteStatement(table, id)
  await db.execute(sql, values)
}

export async function localUpsert(table: MirroredTable, record: DataRecord): Promise<void> {
  await upsertRow(await getLocalDb(), table, record)
}

export async function localDelete(table: MirroredTable, id: string): Promise<void> {
  await deleteRow(await getLocalDb(), table, id)
}

// Page reads of a kind that a first pull has not brought yet wait for it (see first-pull.ts): an
// empty mirror would otherwise show as an empty school. The sync itself never reads through these.

/**
 * The records whose field (or id) holds one of the given values, in one read: a page that attaches
 * related records to a list asks once per relation, not once per row.
 */
export async function localQueryIn<T extends DataRecord = DataRecord>(
  table: MirroredTable,
  field: string,
  values: string[],
  fields?: readonly string[],
): Promise<T[]> {
  assertMirroredTable(table)
  if (values.length === 0) return []
  assertFieldName(field)
  const column = field === 'id' ? 'id' : fieldExpression(field)
  await firstPull.arrived(table)
  const db = await getLocalDb()
  const rows = await db.select<{ data: string }>(
    `SELECT ${recordExpression(fields)} AS data FROM ${table} WHERE ${column} IN (SELECT value FROM json_each(?))`,
    [values],
  )
  return rows.map((row) => JSON.parse(row.data) as T)
}

export async function localGet<T extends DataRecord = DataRecord>(table: MirroredTable, id: string): Promise<T | null> {
  assertMirroredTable(table)
  await firstPull.arrived(table)
  const db = await getLocalDb()
  const rows = await db.select<{ data: string }>(`SELECT data FROM ${table} WHERE id = ?`, [id])
  const [row] = rows
  return row ? (JSON.parse(row.data) as T) : null
}

export async function localQuery<T extends DataRecord = DataRecord>(
  table: MirroredTable,
  options: LocalQueryOptions = {},
): Promise<T[]> {
  assertMirroredTable(table)
  const { clause, values } = buildFilterClause(options.eq)
  await firstPull.arrived(table)
  const db = await getLocalDb()
  // The records are put in order here, so the order's field comes along.
  const fields = options.fields && options.order ? [...options.fields, options.order.column] : options.fields
  const rows = await db.select<{ data: string }>(
    `SELECT ${recordExpression(fields)} AS data FROM ${table} ${clause}`.trimEnd(),
    values,
  )
  const records = rows.map((row) => JSON.parse(row.data) as T)
  return options.order ? sortRecords(records, options.order) : records
}

/**
 * A read of the mirror by a statement of the caller's own (fields through `fieldExpression`), once
 * every kind it reads has had its first pull: an empty mirror would read as a school with no records.
 */
export async function localSelect<T = DataRecord>(
  tables: readonly MirroredTable[],
  statement: string,
  values: SqlValue[],
): Promise<T[]> {
  for (const table of tables) assertMirroredTable(table)
  await Promise.all(tables.map((table) => firstPull.arrived(table)))
  const db = await getLocalDb()
  return db.select<T>(statement, values)
}

/** What a figure counts and sums: per measure, its rows or the total of a number field. */
export type AggregateMeasures = Readonly<Record<string, { count: true } | { sum: string }>>

/**
 * The statement of a figure over the mirror: grouped by the given fields, filtered as every read
 * is. Grouping columns go first, so an index on the same fields serves the grouping.
 */
export function aggregateStatement(
  table: MirroredTable,
  groupBy: readonly string[],
  measures: AggregateMeasures,
  eq?: Record<string, FilterValue>,
): Statement {
  assertMirroredTable(table)
  const { clause, values } = buildFilterClause(eq)
  const columns: string[] = []
  for (const field of groupBy) {
    assertFieldName(field)
    columns.push(`${fieldExpression(field)} AS "${field}"`)
  }
  for (const [name, measure] of Object.entries(measures)) {
    assertFieldName(name)
    if ('sum' in measure) assertFieldName(measure.sum)
    columns.push(`${'sum' in measure ? `sum(${fieldExpression(measure.sum)})` : 'count(*)'} AS "${name}"`)
  }
  const group = groupBy.length ? ` GROUP BY ${groupBy.map((_, index) => index + 1).join(', ')}` : ''
  return { sql: `SELECT ${columns.join(', ')} FROM ${table} ${clause}`.trimEnd() + group, values }
}

/**
 * Counts and sums of a kind's rows, grouped by some of their fields, computed by the mirror's SQL
 * (its expression indexes serve the filters). A group's field holds the stored value (a boolean as 1
 * or 0); a sum over no number is null.
 */
export async function localAggregate(
  table: MirroredTable,
  groupBy: readonly string[],
  measures: AggregateMeasures,
  eq?: Record<string, FilterValue>,
): Promise<DataRecord[]> {
  const { sql, values } = aggregateStatement(table, groupBy, measures, eq)
  // Before the first pull an empty mirror would count as a school with no records.
  await firstPull.arrived(table)
  const db = await getLocalDb()
  return db.select<DataRecord>(sql, values)
}
