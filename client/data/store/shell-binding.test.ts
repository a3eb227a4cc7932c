import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, expect, it, vi } from 'vitest'
import { createSqlServiceDouble } from '../testing/sql-service-double'
import type { SqlDatabase, SqlValue } from './sql'

const folder = mkdtempSync(join(tmpdir(), 'talvo-shell-'))
const service = createSqlServiceDouble(folder)

afterAll(() => {
  vi.unstubAllGlobals()
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

it('opens the account database through the shell bridge commands', async () => {
  const loaded = new Map<string, SqlDatabase>()
  const commands: string[] = []
  // The shell's side of the SQL commands, answered by the service double.
  const invoke = async (command: string, args: { db: string; query?: string; values?: SqlValue[] }) => {
    commands.push(command)
    if (command === 'plugin:sql|load') {
      loaded.set(args.db, await service.open(args.db))
      return args.db
    }
    const db = loaded.get(args.db)
    if (!db) throw `database ${args.db} not loaded`
    if (command === 'plugin:sql|select') return db.select(args.query ?? '', args.values)
    const { rowsAffected, lastInsertId } = await db.execute(args.query ?? '', args.values)
    return [rowsAffected, lastInsertId]
  }
  vi.stubGlobal('window', { __TALVO_BRIDGE__: { invoke } })
  const { bindLocalAccount, localGet, localUpsert } = await import('./local-store')

  bindLocalAccount('0b5c6a4e-8d8f-4f7e-9a51-3f1f5c0d2a11')
  await localUpsert('schools', { id: 's1', name: 'Lumen' })
  expect(await localGet('schools', 's1')).toEqual({ id: 's1', name: 'Lumen' })
  expect([...loaded.keys()]).toEqual(['sqlite:talvo-local-0b5c6a4e-8d8f-4f7e-9a51-3f1f5c0d2a11.db'])
  expect(commands.filter((c) => c === 'plugin:sql|load')).toHaveLength(1)
})
