// Later runs against a backend that reports its horizon: they ask only for versions past the bound
// taken before the last run's reads, and still miss no change made while a run reads, nor one
// stamped by a backend started again with its clock gone back.
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createClient } from '@supabase/supabase-js'
import type { SupabaseClient } from '@supabase/supabase-js'
import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest'
import { bindLocalAccount, localGet, localQuery, setSqlOpener } from '../store/local-store'
import { pullAll } from './pull'
import { createSqlServiceDouble } from '../testing/sql-service-double'
import { startTableServer } from '../testing/table-server'
import type { TableServer } from '../testing/table-server'

const SCHOOL = 'school-1'
const folder = mkdtempSync(join(tmpdir(), 'talvo-horizon-pull-'))
const service = createSqlServiceDouble(folder)
let backend: TableServer
let client: SupabaseClient
let accountNumber = 0

beforeAll(async () => {
  setSqlOpener(service.open)
  backend = await startTableServer()
})

beforeEach(async () => {
  accountNumber += 1
  bindLocalAccount(`horizon-account-${accountNumber}`)
  backend.tables.clear()
  backend.requests.length = 0
  backend.refuse = null
  backend.horizonSince = '2026-01-01T00:00:00.000Z'
  client = createClient(backend.url, 'test-key', { auth: { persistSession: false, autoRefreshToken: false } })
})

afterAll(async () => {
  await backend.stop()
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

const students = (count: number) =>
  Array.from({ length: count }, (_, i) => ({
    id: `s${String(i).padStart(4, '0')}`,
    school_id: SCHOOL,
    last_name: `L${i}`,
  }))
const pull = () => pullAll(SCHOOL, undefined, client)
/** The version filters of this run's reads of a kind. */
const filters = (table: string) =>
  backend.requests.filter((r) => r.table === table).map((r) => [r.query.get('select'), r.query.get('updated_at')])

it('asks only for versions past the bound, and a change made while a walk reads still arrives', async () => {
  backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
  backend.seed('students', students(2500))
  let touched = false
  backend.refuse = (request) => {
    // Between the walk's first and second page, on a row the first page already brought.
    if (!touched && request.table === 'students' && request.query.get('id')?.startsWith('gt.')) {
      touched = true
      backend.touch('students', 's0010', { last_name: 'Changed during the walk' })
    }
    return null
  }
  await pull()
  backend.refuse = null
  backend.requests.length = 0
  expect(await pull()).toBe(true)
  expect((await localGet('students', 's0010'))?.last_name).toBe('Changed during the walk')
  const bound = filters('students')[0]?.[1]
  expect(bound).toMatch(/^gt\./)

  // Nothing changed since: no whole row and no newest-version read, for any kind or the feed.
  backend.requests.length = 0
  expect(await pull()).toBe(false)
  const again = filters('students')
  expect(again).toEqual([['id,updated_at', again[0]?.[1]]])
  const mirrored = backend.requests.filter((r) => r.table !== 'deleted_records')
  expect(mirrored.filter((r) => r.query.get('select') === '*' || r.query.get('order') === 'updated_at.desc')).toEqual(
    [],
  )
  expect(filters('deleted_records')).toEqual([['*', expect.stringMatching(/^gt\./)]])

  // A change and a deletion after that arrive, and only they.
  backend.touch('students', 's0001', { last_name: 'Renamed' })
  backend.remove('students', 's0002')
  backend.requests.length = 0
  expect(await pull()).toBe(true)
  expect((await localGet('students', 's0001'))?.last_name).toBe('Renamed')
  expect(await localGet('students', 's0002')).toBeNull()
  expect(await localQuery('students')).toHaveLength(2499)
  const whole = backend.requests.filter((r) => r.table === 'students' && r.query.get('select') === '*')
  expect(whole.map((r) => r.query.get('id'))).toEqual(['in.(s0001)'])
})

it('reads from its start on after the backend started again with its clock gone back', async () => {
  backend.seed('schools', [{ id: SCHOOL, name: 'Lumen' }])
  backend.seed('students', students(3))
  await pull()
  await pull()
  // Restarted an hour back: its versions now sort below the mirror's marks.
  backend.horizonSince = backend.rewind(3600_000)
  backend.touch('students', 's0000', { last_name: 'After the restart' })
  backend.requests.length = 0
  await pull()
  expect((await localGet('students', 's0000'))?.last_name).toBe('After the restart')
  expect(filters('students')[0]?.[1]).toBe(`gt.${backend.horizonSince}`)

  // Marked under the new start, the next run asks only past that run's bound again.
  backend.requests.length = 0
  expect(await pull()).toBe(false)
  expect(filters('students')[0]?.[1]).not.toBe(`gt.${backend.horizonSince}`)
})
