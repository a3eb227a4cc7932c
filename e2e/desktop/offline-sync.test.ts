// The offline road in the real desktop host: the data layer's sync code runs in the host's page,
// keeps its mirror in the shell's SQL service and talks to the local backend, which is stopped and
// started again. The page's sign-in form, Sync button and /sync-conflicts screen are not driven here.
import assert from 'node:assert/strict'
import { join } from 'node:path'
import { after, afterEach, before, test } from 'node:test'
import {
  createSchoolAdmin,
  startLocalBackend,
  type LocalBackend,
  type SchoolAdmin,
} from '../../client/data/testing/local-backend.ts'
import { startDesktopRig, stopDesktopRig, type DesktopHome } from '../support/desktop-app.ts'
import { loadPageModule, type PageModule } from '../support/page-module.ts'
import { newSession, type Driver, type Session } from '../support/webdriver.ts'
import type { Display } from '../support/xvfb.ts'
import type { offlineRoad } from './pages/offline-road.page.ts'

let backend: LocalBackend
let school: SchoolAdmin
let display: Display
let home: DesktopHome
let driver: Driver
let session: Session
let page: PageModule<typeof offlineRoad>

// Each test makes its own records and starts with the backend running, so any one runs alone.
before(async () => {
  backend = await startLocalBackend(['--client-origin', 'talvo://localhost'])
  school = await createSchoolAdmin(backend, 'Offline Road School')
  ;({ display, home, driver } = await startDesktopRig())
  session = await newSession(driver, home.launcher)
  page = await loadPageModule(session, join(import.meta.dirname, 'pages/offline-road.page.ts'), 'offlineRoad')
  await page.call('signIn', {
    url: backend.url,
    anonKey: backend.anonKey,
    email: school.email,
    password: school.password,
  })
})

afterEach(async () => {
  await backend.start()
})

after(async () => {
  await session?.close()
  await stopDesktopRig({ driver, display, home })
  await backend?.close()
})

const sync = () => page.call('sync', { schoolId: school.schoolId })

async function stored(table: string, id: string) {
  const { data } = await school.client.from(table).select('*').eq('id', id).maybeSingle()
  return data as Record<string, unknown> | null
}

test('an edit made while the backend is down shows at once and reaches the backend at the next sync', async () => {
  const classId = backend.insert('classes', { school_id: school.schoolId, name: 'Form 1', room: '1' })
  assert.deepEqual(await sync(), { pushed: 0, conflicts: 0, failed: 0 })
  assert.equal((await page.call('get', { table: 'classes', id: classId }))?.name, 'Form 1')

  await backend.stop()
  await page.call('save', { table: 'classes', id: classId, values: { room: '12' } })
  assert.equal((await page.call('get', { table: 'classes', id: classId }))?.room, '12')
  await assert.rejects(sync(), /Sync failed on schools: /)
  assert.deepEqual(await page.call('waiting', { rowId: classId }), [{ op: 'update', attempts: 0 }])

  await backend.start()
  assert.deepEqual(await sync(), { pushed: 1, conflicts: 0, failed: 0 })
  assert.equal((await stored('classes', classId))?.room, '12')
  assert.deepEqual(await page.call('waiting', { rowId: classId }), [])
})

test('a change made meanwhile on the backend to the same record ends in the conflict log', async () => {
  const classId = backend.insert('classes', { school_id: school.schoolId, name: 'Form 2', room: '2' })
  await sync()
  await backend.stop()
  await page.call('save', { table: 'classes', id: classId, values: { room: '20' } })
  await backend.start()
  const { error } = await school.client.from('classes').update({ room: '22' }).eq('id', classId)
  assert.equal(error, null)

  assert.deepEqual(await sync(), { pushed: 0, conflicts: 1, failed: 0 })
  assert.equal((await stored('classes', classId))?.room, '22')
  const conflicts = await page.call('openConflicts', { rowId: classId })
  assert.equal(conflicts.length, 1)
  assert.equal(conflicts[0]?.table_name, 'classes')
  assert.equal(conflicts[0]?.local.room, '20')
  assert.equal(conflicts[0]?.server.room, '22')
  const mirror = await page.call('get', { table: 'classes', id: classId })
  assert.equal(mirror?.room, '22', "the pull after the conflict brings the backend's version")
})

// The writes of the classes and timetable pages inside the shell: a new class and a period in it.
test('a class and its period made while the backend is down reach it at the next sync', async () => {
  await sync()

  await backend.stop()
  const classId = await page.call('save', {
    table: 'classes',
    values: {
      school_id: school.schoolId,
      name: 'Form 4',
      room: 'Room 4',
      teacher_id: null,
      day_of_week: null,
      start_time: null,
      end_time: null,
    },
  })
  const slotId = await page.call('save', {
    table: 'timetable_slots',
    values: {
      school_id: school.schoolId,
      class_id: classId,
      subject_id: null,
      teacher_id: null,
      term_id: null,
      day_of_week: 2,
      start_time: '10:00',
      end_time: '11:00',
      room: 'Room 4',
    },
  })
  const mirrored = await page.call('list', { table: 'timetable_slots', eq: { class_id: classId } })
  assert.deepEqual(
    mirrored.map((slot) => slot.id),
    [slotId],
  )
  await assert.rejects(sync())

  await backend.start()
  assert.deepEqual(await sync(), { pushed: 2, conflicts: 0, failed: 0 })
  const { data: slot } = await school.client
    .from('timetable_slots')
    .select('day_of_week, start_time, room, classes(name)')
    .eq('id', slotId)
    .single()
  assert.deepEqual(slot, { day_of_week: 2, start_time: '10:00:00', room: 'Room 4', classes: { name: 'Form 4' } })
})
