// The offline road in the real desktop host: the data layer's sync code runs in the host's page,
// keeps its mirror in the shell's SQL service and talks to the local backend, which is stopped and
// started again. The page's sign-in form, Sync button and /sync-conflicts screen are not driven here.
import assert from 'node:assert/strict'
import { after, before, test } from 'node:test'
import {
  createSchoolAdmin,
  startLocalBackend,
  type LocalBackend,
  type SchoolAdmin,
} from '../../client/data/testing/local-backend.ts'
import { startDesktopRig, stopDesktopRig, type DesktopHome } from '../support/desktop-app.ts'
import { inPage as _inPage, startDataLayer, syncInPage } from '../support/host-data-layer.ts'
import { newSession, type Driver, type Session } from '../support/webdriver.ts'
import type { Display } from '../support/xvfb.ts'

let backend: LocalBackend
let school: SchoolAdmin
let display: Display
let home: DesktopHome
let driver: Driver
let session: Session

before(async () => {
  backend = await startLocalBackend(['--client-origin', 'talvo://localhost'])
  school = await createSchoolAdmin(backend, 'Offline Road School')
  ;({ display, home, driver } = await startDesktopRig())
  session = await newSession(driver, home.launcher)
})

after(async () => {
  await session?.close()
  await stopDesktopRig({ driver, display, home })
  await backend?.close()
})

const inPage = <T>(body: string, input: unknown = {}) => _inPage<T>(session, body, input)
const sync = () => syncInPage(session, school.schoolId)

async function stored(table: string, id: string) {
  const { data } = await school.client.from(table).select('*').eq('id', id).maybeSingle()
  return data as Record<string, unknown> | null
}

test('an edit made while the backend is down shows at once and reaches the backend at the next sync', async () => {
  const classId = backend.insert('classes', { school_id: school.schoolId, name: 'Form 1', room: '1' })
  await startDataLayer(session, backend, school)
  assert.deepEqual(await sync(), { pushed: 0, conflicts: 0, failed: 0 })
  const mirrored = await inPage<string[]>(`return (await d.localQuery("classes")).map((c) => c.name);`)
  assert.deepEqual(mirrored, ['Form 1'])

  await backend.stop()
  const shown = await inPage<Record<string, unknown>>(
    `await d.saveLocal("classes", { id: input.id, values: { room: "12" } });
     return d.localGet("classes", input.id);`,
    { id: classId },
  )
  assert.equal(shown.room, '12')
  await assert.rejects(sync(), /Sync failed on schools: /)
  const waiting = await inPage<{ attempts: number }[]>(
    `return (await d.getLocalDb()).select("SELECT attempts FROM outbox");`,
  )
  assert.deepEqual(waiting, [{ attempts: 0 }])

  await backend.start()
  assert.deepEqual(await sync(), { pushed: 1, conflicts: 0, failed: 0 })
  assert.equal((await stored('classes', classId))?.room, '12')
})

test('a change made meanwhile on the backend to the same record ends in the conflict log', async () => {
  const classId = backend.insert('classes', { school_id: school.schoolId, name: 'Form 2', room: '2' })
  await sync()
  await backend.stop()
  await inPage(`await d.saveLocal("classes", { id: input.id, values: { room: "20" } });`, { id: classId })
  await backend.start()
  const { error } = await school.client.from('classes').update({ room: '22' }).eq('id', classId)
  assert.equal(error, null)

  assert.deepEqual(await sync(), { pushed: 0, conflicts: 1, failed: 0 })
  assert.equal((await stored('classes', classId))?.room, '22')
  const conflicts = await inPage<{ table_name: string; local: { room: string }; server: { room: string } }[]>(
    `const rows = await (await d.getLocalDb()).select("SELECT * FROM conflict_log WHERE resolved_at IS NULL");
     return rows.map((row) => ({ table_name: row.table_name, local: JSON.parse(row.local_payload), server: JSON.parse(row.server_payload) }));`,
  )
  assert.equal(conflicts.length, 1)
  assert.equal(conflicts[0]?.table_name, 'classes')
  assert.equal(conflicts[0]?.local.room, '20')
  assert.equal(conflicts[0]?.server.room, '22')
  const mirror = await inPage<Record<string, unknown>>(`return d.localGet("classes", input.id);`, { id: classId })
  assert.equal(mirror.room, '22', "the pull after the conflict brings the backend's version")
})

// The writes of the classes and timetable pages inside the shell: a new class and a period in it.
test('a class and its period made while the backend is down reach it at the next sync', async () => {
  await sync()

  await backend.stop()
  const ids = await inPage<{ classId: string; slotId: string }>(
    `const classId = await d.saveLocal("classes", { values: { school_id: input.schoolId, name: "Form 4", room: "Room 4",
       teacher_id: null, day_of_week: null, start_time: null, end_time: null } });
     const slotId = await d.saveLocal("timetable_slots", { values: { school_id: input.schoolId, class_id: classId,
       subject_id: null, teacher_id: null, term_id: null, day_of_week: 2, start_time: "10:00", end_time: "11:00", room: "Room 4" } });
     return { classId, slotId };`,
    { schoolId: school.schoolId },
  )
  const mirrored = await inPage<string[]>(`return (await d.localQuery("timetable_slots")).map((s) => s.class_id);`)
  assert.deepEqual(mirrored, [ids.classId])
  await assert.rejects(sync())

  await backend.start()
  assert.deepEqual(await sync(), { pushed: 2, conflicts: 0, failed: 0 })
  const { data: slot } = await school.client
    .from('timetable_slots')
    .select('day_of_week, start_time, room, classes(name)')
    .eq('id', ids.slotId)
    .single()
  assert.deepEqual(slot, { day_of_week: 2, start_time: '10:00:00', room: 'Room 4', classes: { name: 'Form 4' } })
})
