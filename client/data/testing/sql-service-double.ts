// A stand-in for the shell's SQL service on Node's SQLite, binding and decoding values exactly as
// the service does: numbers as REAL, booleans/arrays/objects as JSON text, rows by storage class,
// and failures rejected as plain message strings.
import { DatabaseSync } from 'node:sqlite'
import type { SQLInputValue, SQLOutputValue } from 'node:sqlite'
import { isAbsolute, join } from 'node:path'
import type { SqlDatabase, SqlOpener, SqlValue } from '../sql'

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
          const outcome = database(url)
            .prepare(query)
            .run(...values.map(bindValue))
          return { rowsAffected: Number(outcome.changes), lastInsertId: Number(outcome.lastInsertRowid) }
        } catch (error) {
          throw typeof error === 'string' ? error : serviceError(error)
        }
      },
      async select<Row>(query: string, values: SqlValue[] = []) {
        statements.push({ query, values })
        try {
          const rows = database(url)
            .prepare(query)
            .all(...values.map(bindValue))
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
