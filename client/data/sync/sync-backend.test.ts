// Push and pull through supabase-js against the real local backend, with the mirror on the SQL
// service double. Needs the built backend (scripts/build.sh).
import { existsSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createClient } from '@supabase/supabase-js'
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { bindLocalAccount, getLocalDb, localGet, localQuery, setSqlOpener } from '../store/local-store'
import { enqueueWrite, pushOutbox } from './outbox'
import { pullAll } from './pull'
import { backendBinary, createSchoolAdmin, startLocalBackend } from '../testing/local-backend'
import type { LocalBackend, SchoolAdmin } from '../testing/local-backend'
import { createSqlServiceDouble } from '../testing/sql-service-double'

const folder = mkdtempSync(join(tmpdir(), 'talvo-sync-backend-'))
const service = createSqlServiceDouble(folder)
let backend: LocalBackend
let school: SchoolAdmin
let run = 0

describe.skipIf(!existsSync(backendBinary))('push and pull against the local backend', () => {
  beforeAll(async () => {
    setSqlOpener(service.open)
    backend = await startLocalBackend()
  })

  beforeEach(async () => {
    await backend.start()
    run += 1
    school = await createSchoolAdmin(backend, `School ${run}`)
    bindLocalAccount(school.userId)
  })

  afterAll(async () => {
    await backend.close()
    service.close()
    rmSync(folder, { recursive: true, force: true })
  })

  const push = () => pushOutbox(school.client)
  const pull = () => pullAll(school.schoolId, undefined, school.client)
  const outbox = async () =>
    (await getLocalDb()).select<{ row_id: string; attempts: number; last_error: string | null }>(
      'SELECT row_id, attempts, last_error FROM outbox ORDER BY created_at',
    )
  const conflicts = async () =>
    (
      await (await getLocalDb()).select<{ local_payload: string; server_payload: string }>('SELECT * FROM conflict_log')
    ).map((row) => ({ local: JSON.parse(row.local_payload), server: JSON.parse(row.server_payload) }))
  const editOffline = async (table: 'classes' | 'students', id: string, values: Record<string, unknown>) => {
    const copy = (await localGet(table, id)) ?? { id }
    await enqueueWrite(table, 'update', id, { ...copy, ...values, id }, (copy.updated_at as string | undefined) ?? null)
  }
  const insertStudentOffline = async (firstName: string) => {
    const id = crypto.randomUUID()
    const record = { id, school_id: school.schoolId, first_name: firstName, last_name: 'Offline' }
    await enqueueWrite('students', 'insert', id, record, null)
    return id
  }
  const stored = async (table: string, id: string) =>
    (await school.client.from(table).select('*').eq('id', id).maybeSingle()).data as Record<string, unknown> | null

  it('sends inserts, updates and deletes in order and mirrors the stored rows', async () => {
    const classId = backend.insert('classes', { school_id: school.schoolId, name: 'Form 1' })
    const teacherId = backend.insert('teachers', { school_id: school.schoolId, full_name: 'Leaving' })
    await pull()
    const studentId = await insertStudentOffline('Ana')
    await editOffline('classes', classId, { name: 'Form 1A' })
    await enqueueWrite('teachers', 'delete', teacherId, null, null)
    await enqueueWrite('teachers', 'delete', crypto.randomUUID(), null, null)

    expect(await push()).toEqual({ pushed: 4, conflicts: 0, failed: 0 })
    expect(await stored('students', studentId)).toMatchObject({ first_name: 'Ana' })
    expect(await stored('classes', classId)).toMatchObject({ name: 'Form 1A' })
    expect(await stored('teachers', teacherId)).toBeNull()
    expect((await localGet('students', studentId))?.updated_at).toBe((await stored('students', studentId))?.updated_at)
  })

  it("keeps the backend's newer version and logs the offline edit as a conflict", async () => {
    const mine = backend.insert('classes', { school_id: school.schoolId, name: 'Mine' })
    const theirs = backend.insert('classes', { school_id: school.schoolId, name: 'Theirs', room: '1' })
    await pull()
    await editOffline('classes', mine, { room: '10' })
    await editOffline('classes', theirs, { room: '20' })
    await new Promise((done) => setTimeout(done, 5))
    const { error } = await school.client.from('classes').update({ room: '22' }).eq('id', theirs)
    expect(error).toBeNull()

    expect(await push()).toEqual({ pushed: 1, conflicts: 1, failed: 0 })
    expect(await stored('classes', theirs)).toMatchObject({ room: '22' })
    const [conflict] = await conflicts()
    expect(conflict?.local.room).toBe('20')
    expect(conflict?.server).toEqual(await stored('classes', theirs))
  })

  it('retries a refused insert, gives it up at the fifth refusal and leaves no row of it behind', async () => {
    const studentId = backend.insert('students', {
      school_id: school.schoolId,
      first_name: 'First',
      last_name: 'One',
      status: 'active',
    })
    await pull()
    // A class that the backend does not have: the enrolment is refused on every attempt.
    const id = crypto.randomUUID()
    const enrolment = { id, school_id: school.schoolId, student_id: studentId, class_id: crypto.randomUUID() }
    await enqueueWrite('enrollments', 'insert', id, enrolment, null)
    for (let attempt = 1; attempt <= 4; attempt += 1) {
      expect(await push()).toEqual({ pushed: 0, conflicts: 0, failed: 1 })
      expect((await outbox())[0]?.attempts).toBe(attempt)
    }
    const message = (await outbox())[0]?.last_error
    expect(message).toBeTruthy()
    expect(await push()).toEqual({ pushed: 0, conflicts: 1, failed: 0 })
    expect(await outbox()).toEqual([])
    expect((await conflicts())[0]?.server).toEqual({ __push_failed__: true, op: 'insert', error: message })
    expect(await localGet('enrollments', id)).toBeNull()
  })

  it('loses no edit while the backend is unreachable and sends it once it is back', async () => {
    const classId = backend.insert('classes', { school_id: school.schoolId, name: 'Form 2' })
    await pull()
    await backend.stop()
    const studentId = await insertStudentOffline('Off')
    await editOffline('classes', classId, { name: 'Form 2B' })
    for (let attempt = 1; attempt <= 6; attempt += 1)
      expect(await push()).toEqual({ pushed: 0, conflicts: 0, failed: 2 })
    expect((await outbox()).map((entry) => entry.attempts)).toEqual([0, 0])
    await expect(pull()).rejects.toThrow(/^Sync failed on schools: /)

    await backend.start()
    expect(await push()).toEqual({ pushed: 2, conflicts: 0, failed: 0 })
    expect(await stored('classes', classId)).toMatchObject({ name: 'Form 2B' })
    expect(await stored('students', studentId)).toMatchObject({ first_name: 'Off' })
  }, 60_000)

  it('sends two offline edits of one record without a conflict with itself', async () => {
    const classId = backend.insert('classes', { school_id: school.schoolId, name: 'Form 3', room: '1' })
    await pull()
    await editOffline('classes', classId, { name: 'Form 3C' })
    await editOffline('classes', classId, { room: '7' })
    expect(await push()).toEqual({ pushed: 2, conflicts: 0, failed: 0 })
    expect(await stored('classes', classId)).toMatchObject({ name: 'Form 3C', room: '7' })
  })

  it('pages a large kind by 1,000 rows and drops rows deleted on the backend unless pending', async () => {
    const requests: string[] = []
    const client = createClient(backend.url, backend.anonKey, {
      auth: { persistSession: false, autoRefreshToken: false },
      global: {
        fetch: (input: RequestInfo | URL, init?: RequestInit) => {
          // The library's own retries of a busy answer are not pages of their own.
          const retry = new Headers(init?.headers).has('x-retry-count')
          if (!retry) requests.push(String(input))
          return fetch(input, init)
        },
      },
    })
    const { data } = await school.client.auth.getSession()
    await client.auth.setSession({
      access_token: data.session?.access_token ?? '',
      refresh_token: data.session?.refresh_token ?? '',
    })
    backend.query('BEGIN')
    for (let i = 0; i < 2500; i += 1)
      backend.insert('students', {
        school_id: school.schoolId,
        first_name: `S${i}`,
        last_name: 'Many',
        status: 'active',
      })
    backend.query('COMMIT')
    await pullAll(school.schoolId, undefined, client)
    const pages = requests
      .filter((url) => url.includes('/rest/v1/students') && url.includes('order=id.asc'))
      .map((url) => new URL(url).searchParams.get('id')?.slice(0, 3) ?? null)
    expect(pages).toEqual([null, 'gt.', 'gt.'])
    const students = await localQuery('students', { order: { column: 'first_name' } })
    expect(students).toHaveLength(2500)

    const [gone, held] = students
    await client
      .from('students')
      .delete()
      .in('id', [String(gone?.id), String(held?.id)])
    await editOffline('students', String(held?.id), { last_name: 'Held' })
    await pullAll(school.schoolId, undefined, client)
    expect(await localGet('students', String(gone?.id))).toBeNull()
    expect(await localGet('students', String(held?.id))).toMatchObject({ last_name: 'Held' })
    expect(await localQuery('students')).toHaveLength(2499)
  }, 60_000)

  it("learns cascaded deletions from the school's own deletion feed", async () => {
    const classId = backend.insert('classes', { school_id: school.schoolId, name: 'Form 9' })
    const studentId = backend.insert('students', {
      school_id: school.schoolId,
      first_name: 'Ada',
      last_name: 'L',
      status: 'active',
    })
    const enrollmentId = backend.insert('enrollments', {
      school_id: school.schoolId,
      student_id: studentId,
      class_id: classId,
    })
    await pull()
    expect(await localGet('enrollments', enrollmentId)).not.toBeNull()
    // A run that brings nothing says so, and one that only deletes says the mirror changed.
    expect(await pull()).toBe(false)

    const other = await createSchoolAdmin(backend, 'Other feed school')
    const { error } = await school.client.from('students').delete().eq('id', studentId)
    expect(error).toBeNull()
    await other.client.from('students').insert({ school_id: other.schoolId, first_name: 'X', last_name: 'Y' })
    const theirs = (await other.client.from('deleted_records').select('table_name, row_id')).data
    expect(theirs).toEqual([])

    expect(await pull()).toBe(true)
    expect(await localGet('students', studentId)).toBeNull()
    expect(await localGet('enrollments', enrollmentId)).toBeNull()
    expect(await localGet('classes', classId)).not.toBeNull()
    const { error: refused } = await school.client.from('deleted_records').delete().eq('row_id', studentId)
    expect(refused).not.toBeNull()
  })

  it("keeps another account's store apart and its pending changes for its return", async () => {
    const first = school
    const studentId = await insertStudentOffline('Queued')
    await pull()

    const second = await createSchoolAdmin(backend, 'Second school')
    bindLocalAccount(second.userId)
    expect(await localQuery('schools')).toEqual([])
    expect(await pushOutbox(second.client)).toEqual({ pushed: 0, conflicts: 0, failed: 0 })
    await pullAll(second.schoolId, undefined, second.client)
    expect((await localQuery('schools')).map((s) => s.id)).toEqual([second.schoolId])

    bindLocalAccount(first.userId)
    expect(await pushOutbox(first.client)).toEqual({ pushed: 1, conflicts: 0, failed: 0 })
    expect(await stored('students', studentId)).toMatchObject({ first_name: 'Queued' })
  })
})
