// Two devices on one record, cut pushes and rows the backend never had: the outbox and the pull
// against the real local backend, through supabase-js, with the mirror in real SQLite.
import { existsSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createClient } from '@supabase/supabase-js'
import type { SupabaseClient } from '@supabase/supabase-js'
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { bindLocalAccount, getLocalDb, localGet, localQuery, localUpsert, setSqlOpener } from '../store/local-store'
import type { MirroredTable } from '../store/mirror-schema'
import { enqueueWrite, pushOutbox } from './outbox'
import { pullAll } from './pull'
import { deleteLocal, saveLocal, upsertLocal } from '../hooks/record-roads'
import { backendBinary, createSchoolAdmin, startLocalBackend } from '../testing/local-backend'
import type { LocalBackend, SchoolAdmin } from '../testing/local-backend'
import { createSqlServiceDouble } from '../testing/sql-service-double'

const folder = mkdtempSync(join(tmpdir(), 'talvo-sync-resolve-'))
const service = createSqlServiceDouble(folder)
let backend: LocalBackend
let school: SchoolAdmin
let run = 0

const REGISTER_KEY = 'student_id,class_id,date'
const DAY = '2026-03-04'

describe.skipIf(!existsSync(backendBinary))('resolving writes against the backend', () => {
  beforeAll(async () => {
    setSqlOpener(service.open)
    backend = await startLocalBackend()
  })

  beforeEach(async () => {
    run += 1
    school = await createSchoolAdmin(backend, `Resolve ${run}`)
    bindLocalAccount(school.userId)
  })

  afterAll(async () => {
    await backend.close()
    service.close()
    rmSync(folder, { recursive: true, force: true })
  })

  const pull = () => pullAll(school.schoolId, undefined, school.client)
  const outbox = async () => (await getLocalDb()).select<{ op: string; row_id: string }>('SELECT * FROM outbox')
  const conflicts = async () =>
    (
      await (
        await getLocalDb()
      ).select<{ row_id: string; local_payload: string; server_payload: string }>('SELECT * FROM conflict_log')
    ).map((row) => ({ local: JSON.parse(row.local_payload), server: JSON.parse(row.server_payload) }))
  const stored = async (table: string, id: string) =>
    (await school.client.from(table).select('*').eq('id', id).maybeSingle()).data as Record<string, unknown> | null
  const backendRows = async (table: string) =>
    ((await school.client.from(table).select('*').order('id')).data ?? []) as Record<string, unknown>[]

  /** A class with three enrolled students, pulled into the mirror. */
  async function register() {
    const classId = backend.insert('classes', { school_id: school.schoolId, name: 'Form 2A' })
    const students = ['Ana', 'Ben', 'Cleo'].map((first) =>
      backend.insert('students', { school_id: school.schoolId, first_name: first, last_name: 'R', status: 'active' }),
    )
    await pull()
    const marks = (status: string) =>
      students.map((student) => ({
        school_id: school.schoolId,
        student_id: student,
        class_id: classId,
        date: DAY,
        status,
      }))
    return { classId, students, marks }
  }

  it.each([
    { name: 'different marks: one conflict per student, the backend kept', other: 'absent', conflicts: 3 },
    { name: 'the same marks: taken as pushed', other: 'present', conflicts: 0 },
  ])('a register taken offline meets the one another device saved: $name', async ({ other, conflicts: count }) => {
    const { marks, students } = await register()
    // This device is offline; another saves the same register online meanwhile.
    await upsertLocal('attendance', marks('present'), REGISTER_KEY)
    const { error } = await school.client.from('attendance').upsert(marks(other), { onConflict: REGISTER_KEY })
    expect(error).toBeNull()
    const theirs = await backendRows('attendance')

    expect(await pushOutbox(school.client)).toEqual({ pushed: 3 - count, conflicts: count, failed: 0 })
    await pull()
    expect(await backendRows('attendance')).toEqual(theirs)
    // The mirror holds the backend's rows, under the backend's ids, and nothing else.
    const local = await localQuery('attendance', { order: { column: 'id' } })
    expect(local.map((row) => [row.id, row.status])).toEqual(theirs.map((row) => [row.id, row.status]))
    expect(await outbox()).toEqual([])
    const logged = await conflicts()
    expect(logged).toHaveLength(count)
    for (const conflict of logged) {
      expect(conflict.local).toMatchObject({ status: 'present', date: DAY })
      expect(conflict.server).toMatchObject({ status: 'absent', id: conflict.local.id })
      expect(students).toContain(conflict.server.student_id)
    }

    // Redoing the register is an ordinary update of the backend's rows.
    await upsertLocal('attendance', marks('late'), REGISTER_KEY)
    expect(await pushOutbox(school.client)).toEqual({ pushed: 3, conflicts: 0, failed: 0 })
    expect((await backendRows('attendance')).map((row) => [row.id, row.status])).toEqual(
      theirs.map((row) => [row.id, 'late']),
    )
  })

  it('a later offline edit of a record that lost its insert folds into the one conflict', async () => {
    const { marks, students } = await register()
    await upsertLocal('attendance', marks('present').slice(0, 1), REGISTER_KEY)
    await upsertLocal('attendance', marks('late').slice(0, 1), REGISTER_KEY)
    await school.client.from('attendance').upsert(marks('absent').slice(0, 1), { onConflict: REGISTER_KEY })

    expect(await pushOutbox(school.client)).toEqual({ pushed: 0, conflicts: 1, failed: 0 })
    const [conflict] = await conflicts()
    expect(conflict?.local).toMatchObject({ student_id: students[0], status: 'late' })
    expect(conflict?.server).toMatchObject({ status: 'absent' })
    expect(await outbox()).toEqual([])
  })

  /** A client whose requests get no reply once `writes` writing requests went through. */
  async function cutAfter(writes: number): Promise<SupabaseClient> {
    let sent = 0
    const client = createClient(backend.url, backend.anonKey, {
      auth: { persistSession: false, autoRefreshToken: false },
      global: {
        fetch: (input: RequestInfo | URL, init?: RequestInit) => {
          const writing = init?.method !== undefined && !['GET', 'HEAD'].includes(init.method)
          if (writing && sent >= writes) return Promise.reject(new TypeError('fetch failed'))
          if (writing) sent += 1
          return fetch(input, init)
        },
      },
    })
    const { data } = await school.client.auth.getSession()
    await client.auth.setSession({
      access_token: data.session?.access_token ?? '',
      refresh_token: data.session?.refresh_token ?? '',
    })
    return client
  }

  type Step = (id: string) => Promise<unknown>
  const edit =
    (table: MirroredTable, values: Record<string, unknown>): Step =>
    (id) =>
      saveLocal(table, { id, values })

  it.each<{ name: string; table: MirroredTable; first: Step; second: Step; third: Step; expected: object | null }>([
    {
      name: 'two edits of a guardian, then a third',
      table: 'guardians',
      first: edit('guardians', { full_name: 'Grace Ade' }),
      second: edit('guardians', { phone: '+237 600 000 002' }),
      third: edit('guardians', { email: 'grace@example.org' }),
      expected: { full_name: 'Grace Ade', phone: '+237 600 000 002', email: 'grace@example.org' },
    },
    {
      name: 'an edit and a delete, then the delete stays',
      table: 'guardians',
      first: edit('guardians', { phone: '+237 600 000 003' }),
      second: (id) => deleteLocal('guardians', id),
      third: async () => undefined,
      expected: null,
    },
  ])('a push cut after one entry hides and undoes no waiting edit: $name', async (scenario) => {
    const id = backend.insert(scenario.table, {
      school_id: school.schoolId,
      full_name: 'Grace',
      phone: '+237 600 000 001',
    })
    await pull()
    await scenario.first(id)
    await scenario.second(id)
    const shown = await localGet(scenario.table, id)

    expect(await pushOutbox(await cutAfter(1))).toEqual({ pushed: 1, conflicts: 0, failed: 1 })
    expect(await localGet(scenario.table, id)).toEqual(
      shown === null ? null : { ...shown, updated_at: (await stored(scenario.table, id))?.updated_at },
    )
    await pull()
    expect((await localGet(scenario.table, id))?.phone).toBe(shown?.phone)

    await scenario.third(id)
    expect(await pushOutbox(school.client)).toMatchObject({ conflicts: 0, failed: 0 })
    const final = await stored(scenario.table, id)
    if (scenario.expected === null) expect(final).toBeNull()
    else expect(final).toMatchObject(scenario.expected)
    expect(await conflicts()).toEqual([])
  })

  it('a student inserted offline keeps the edit made after a cut push', async () => {
    const id = crypto.randomUUID()
    await enqueueWrite(
      'students',
      'insert',
      id,
      { id, school_id: school.schoolId, first_name: 'Ina', last_name: 'K' },
      null,
    )
    await saveLocal('students', { id, values: { last_name: 'Kamga' } })
    expect(await pushOutbox(await cutAfter(1))).toEqual({ pushed: 1, conflicts: 0, failed: 1 })
    expect(await localGet('students', id)).toMatchObject({ first_name: 'Ina', last_name: 'Kamga' })
    await saveLocal('students', { id, values: { first_name: 'Inès' } })
    expect(await pushOutbox(school.client)).toEqual({ pushed: 2, conflicts: 0, failed: 0 })
    expect(await stored('students', id)).toMatchObject({ first_name: 'Inès', last_name: 'Kamga' })
  })

  it('removes mirror rows that are neither at the backend nor waiting in the outbox', async () => {
    const { classId, students } = await register()
    const kept = backend.insert('attendance', {
      school_id: school.schoolId,
      student_id: students[0],
      class_id: classId,
      date: DAY,
      status: 'present',
    })
    // Left by an earlier build: a row the backend refused, no longer in the outbox.
    const phantom = {
      id: crypto.randomUUID(),
      school_id: school.schoolId,
      student_id: students[1],
      class_id: classId,
      date: DAY,
      status: 'absent',
    }
    await localUpsert('attendance', phantom)
    const pending = crypto.randomUUID()
    await enqueueWrite('attendance', 'insert', pending, { ...phantom, id: pending, student_id: students[2] }, null)

    // The first run since the start finds and removes it; the pending insert stays.
    await pull()
    expect((await localQuery('attendance', { order: { column: 'student_id' } })).map((row) => row.id).sort()).toEqual(
      [kept, pending].sort(),
    )
  })
})
