import type { SqlDatabase } from './sql'

interface SqlBindingModule {
  load?: (url: string) => Promise<SqlDatabase>
  default?: { load?: (url: string) => Promise<SqlDatabase> }
  Database?: { load?: (url: string) => Promise<SqlDatabase> }
}

// The page-side binding of the shell's SQL service, loaded on demand so browsers never fetch it.
const bindings = import.meta.glob<SqlBindingModule>('../native/sql.ts')

/** Opens a database through the shell's SQL service. */
export async function openSqlDatabase(url: string): Promise<SqlDatabase> {
  const loadModule = bindings['../native/sql.ts']
  if (!loadModule) throw new Error('The SQL service binding is not available')
  const binding = await loadModule()
  const load = binding.load ?? binding.default?.load ?? binding.Database?.load
  if (!load) throw new Error('The SQL service binding has no load function')
  return load(url)
}
