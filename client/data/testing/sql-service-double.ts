// A stand-in for the shell's SQL service on Node's SQLite, binding and decoding values exactly as
// the service does: numbers as REAL, booleans/arrays/objects as JSON text, rows by storage class,
// and failures rejected as plain message strings.
import { DatabaseSync } from 'node:sqlite'
import type { SQLInputValue, SQLOutputValue } from 'node:sqlite'
import { isAbsolute, join } from 'node:path'
import type { SqlDatabase, SqlOpener, SqlValue } from '../store/sql'

function bindValue(value: SqlValue | undefined): SQLInputValue {
  if (value === null || value === undefined) return null
  if (typeof value === 'string') return value
  // node:sqlite binds every JS number with sqlite3_bind_double, whole numbers included.
  if (typeof value === 'number') return value
  return JSON.stringify(value)
}

function decodeValue(value: SQLOutputValue): unknown {
  if (value instanceof Uint8Array) return Array.from(value)
  if (typeof value === 'bigint') return Number(value)
  return value
}

function decodeRow(row: Record<string, SQLOutputValue>): Record<string, unknown> {
  const decoded: Record<string, unknown> = {}
  for (const [column, value] of Object.entries(row)) decoded[column] = decodeValue(value)
  return decoded
}

function serviceError(error: unknown): string {
  const failure = error as { errcode?: number; message?: string }
  if (typeof failure.errcode === 'number') {
    return `error returned from database: (code: ${failure.errcode}) ${failure.message ?? ''}`
  }
  return String(failure.message ?? error)
}

/**
 * Splits a query into its statements with the positional values each takes, as the service runs
 * every statement of a query in turn. Quoted text is kept whole; the data layer's statements put
 * no `;` or `?` inside quotes anyway.
 */
function splitStatements(query: string): { sql: string; parameters: number }[] {
  const parts: { sql: string; parameters: number }[] = []
  let current = ''
  let parameters = 0
  let quote: string | null = null
  for (const char of query) {
    if (quote) {
      if (char === quote) quote = null
    } else if (char === "'" || char === '"') quote = char
    else if (char === '?') parameters += 1
    else if (char === ';') {
      if (current.trim()) parts.push({ sql: current, parameters })
      current = ''
      parameters = 0
      continue
    }
    current += char
  }
  if (current.trim()) parts.push({ sql: current, parameters })
  return parts
}

/** Runs every statement of a query; a call never leaves a transaction open, as in the service. */
function runQuery(
  db: DatabaseSync,
  query: string,
  values: SqlValue[],
): { changes: number; rows: unknown[]; lastId: number } {
  const outcome = { changes: 0, rows: [] as unknown[], lastId: 0 }
  let next = 0
  try {
    for (const { sql, parameters } of splitStatements(query)) {
      const statement = db.prepare(sql)
      const bound = values.slice(next, next + parameters).map(bindValue)
      next += parameters
      if (statement.columns().length > 0) outcome.rows.push(...statement.all(...bound))
      else {
        const run = statement.run(...bound)
        outcome.changes += Number(run.changes)
        outcome.lastId = Number(run.lastInsertRowid)
      }
    }
    if (next < values.length) throw new Error('column index out of range')
  } catch (error) {
    if (db.isTransaction) db.exec('ROLLBACK')
    throw error
  }
  if (db.isTransaction) {
    db.exec('ROLLBACK')
    throw new Error('a transaction must end within the call that began it')
  }
  return outcome
}

export interface SqlServiceDouble {
  open: SqlOpener
  /** Statements run so far, for tests that look at what was sent. */
  statements: { query: string; values: SqlValue[] }[]
  close(): void
}

/** Databases land in `folder`, as the service places them in the application folder. */
export function createSqlServiceDouble(folder: string): SqlServiceDouble {
  const open = new Map<string, DatabaseSync>()
  const statements: { query: string; values: SqlValue[] }[] = []

  function database(url: string): DatabaseSync {
    const db = open.get(url)
    if (!db) throw `database ${url} not loaded`
    return db
  }

  function handle(url: string): SqlDatabase {
    return {
      async execute(query, values = []) {
        statements.push({ query, values })
        try {
          const outcome = runQuery(database(url), query, values)
          return { rowsAffected: outcome.changes, lastInsertId: outcome.lastId }
        } catch (error) {
          throw typeof error === 'string' ? error : serviceError(error)
        }
      },
      async select<Row>(query: string, values: SqlValue[] = []) {
        statements.push({ query, values })
        try {
          const { rows } = runQuery(database(url), query, values)
          return rows.map((row) => decodeRow(row as Record<string, SQLOutputValue>)) as Row[]
        } catch (error) {
          throw typeof error === 'string' ? error : serviceError(error)
        }
      },
    }
  }

  return {
    statements,
    async open(url) {
      const colon = url.indexOf(':')
      if (colon < 0 || url.slice(0, colon) !== 'sqlite') throw `invalid connection url: ${url}`
      const name = url.slice(colon + 1)
      const db = new DatabaseSync(isAbsolute(name) ? name : join(folder, name))
      db.exec('PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON; PRAGMA busy_timeout = 5000')
      open.get(url)?.close()
      open.set(url, db)
      return handle(url)
    },
    close() {
      for (const db of open.values()) db.close()
      open.clear()
    },
  }
}
