/** Values the SQL service binds: null, text, REAL for every number, JSON text for the rest. */
export type SqlValue = null | string | number | boolean | readonly unknown[] | { readonly [key: string]: unknown }

export interface SqlExecResult {
  rowsAffected: number
  lastInsertId: number
}

/** A database opened through the shell's SQL service (or a test double of it). */
export interface SqlDatabase {
  execute(query: string, values?: SqlValue[]): Promise<SqlExecResult>
  select<Row = Record<string, unknown>>(query: string, values?: SqlValue[]): Promise<Row[]>
}

/** Opens a database by its "sqlite:" connection string. */
export type SqlOpener = (url: string) => Promise<SqlDatabase>
