// A sync run that finds nothing new on the backend, against a real SQLite mirror: it must leave the
// mirror as it was without a write for every kind (an idle window syncs every minute).
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createClient } from '@supabase/supabase-js'
import { afterAll, beforeAll, expect, it } from 'vitest'
import { bindLocalAccount, localGet, setSqlOpener } from '../store/local-store'
import { MIRRORED_TABLES } from '../store/mirror-schema'
import { pullAll } from './pull'
import { createSqlServiceDouble } from '../testing/sql-service-double'
import { startTableServer, type TableServer } from '../testing/table-server'

const SCHOOL = 'school-1'
const folder = mkdtempSync(join(tmpdir(), 'talvo-idle-pull-'))
const service = createSqlServiceDouble(folder)
let backend: TableServer
// Every statement the mirror was asked to run that may write.
const executed: string[] = []

beforeAll(async () => {
  setSqlOpener(async (url) => {
    const db = await service.open(url)
    return {
      select: (query, values) => db.select(query, values),
      execute: (query, values) => {
        executed.push(query)
        return db.execute(query, values)
      },
    }
  })
  backend = await startTableServer()
  await backend.start()
})
afterAll(async () => {
  await backend.stop()
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

// A backend that reports its horizon (the local one) and one that does not.
it.each([
  ['a horizon', '2026-01-01T00:00:00.000Z', 'idle-horizon'],
  ['no horizon', null, 'idle-margin'],
])(
  'an unchanged run writes no kind of the mirror, and the next change still arrives (%s)',
  async (_, since, account) => {
    backend.horizonSince = since
    bindLocalAccount(account)
    const client = createClient(backend.url, 'test-key', { auth: { persistSession: false, autoRefreshToken: false } })
    backend.seed('classes', [{ id: 'c1', name: 'A', room: '1', school_id: SCHOOL }])
    backend.seed('students', [{ id: 's1', first_name: 'Ana', school_id: SCHOOL }])
    // The first run walks every kind; later ones ask only for what changed since.
    await pullAll(SCHOOL, undefined, client)
    executed.length = 0
    expect(await pullAll(SCHOOL, undefined, client)).toBe(false)
    expect(executed.length).toBeLessThan(MIRRORED_TABLES.length / 4)

    backend.seed('classes', [{ id: 'c1', name: 'A', room: '2', school_id: SCHOOL }])
    expect(await pullAll(SCHOOL, undefined, client)).toBe(true)
    expect((await localGet('classes', 'c1'))?.room).toBe('2')
  },
)
