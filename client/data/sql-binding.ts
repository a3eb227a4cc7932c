import type { SqlDatabase } from "./sql";

/** Opens a database through the shell's SQL service; the binding module loads on demand. */
export async function openSqlDatabase(url: string): Promise<SqlDatabase> {
  throw new Error(`The SQL service binding is not available (${url})`);
}
