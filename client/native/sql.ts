// The SQL service's page-side binding: databases opened by 'sqlite:' connection strings, kept
// by the desktop shell.
import { invoke } from './bridge'

export type SqlValue = null | string | number | boolean | unknown[] | { [key: string]: unknown }

export interface SqlExecResult {
  rowsAffected: number
  lastInsertId: number
}

export interface SqlDatabase {
  /** The connection string the database was loaded with. */
  readonly path: string
  execute(query: string, values?: SqlValue[]): Promise<SqlExecResult>
  select<Row = Record<string, unknown>>(query: string, values?: SqlValue[]): Promise<Row[]>
  close(): Promise<boolean>
}

/** A database object for a connection string that is already loaded; sends nothing. */
export function get(path: string): SqlDatabase {
  return {
    path,
    async execute(query, values = []) {
      const [rowsAffected, lastInsertId] = await invoke<[number, number]>('plugin:sql|execute', {
        db: path,
        query,
        values,
      })
      return { rowsAffected, lastInsertId }
    },
    select<Row>(query: string, values: SqlValue[] = []) {
      return invoke<Row[]>('plugin:sql|select', { db: path, query, values })
    },
    close() {
      return close(path)
    },
  }
}

/** Opens (creating when missing) the database named by a 'sqlite:' connection string. */
export async function load(connection: string): Promise<SqlDatabase> {
  return get(await invoke<string>('plugin:sql|load', { db: connection }))
}

/** Closes the named database, or every open database when no name is given. */
export function close(name?: string): Promise<boolean> {
  return invoke<boolean>('plugin:sql|close', name === undefined ? {} : { db: name })
}
