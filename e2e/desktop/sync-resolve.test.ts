// Two devices on one record, in the real desktop host: the data layer runs in the host's page with
// its mirror in the shell's SQL service; the second device is supabase-js against the same local
// backend, which is stopped and started again. A push cut by a network drop is made by the page's
// own client losing its connection after its first write.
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
  school = await createSchoolAdmin(backend, 'Two Devices School')
  ;({ display, home, driver } = await startDesktopRig())
  session = await newSession(driver, home.launcher)
  await startDataLayer(session, backend, school)
})

after(async () => {
  await session?.close()
  await stopDesktopRig({ driver, display, home })
  await backend?.close()
})

const inPage = <T>(body: string, input: unknown = {}) => _inPage<T>(session, body, input)
const sync = () => syncInPage(session, school.schoolId)

const REGISTER_KEY = 'student_id,class_id,date'

const backendCount = (table: string) =>
  Number(backend.query(`SELECT count(*) AS n FROM ${table} WHERE school_id = ?`, school.schoolId)[0]?.n)

test('a register taken offline and another saved online meanwhile end as one row per student', async () => {
  const classId = backend.insert('classes', { school_id: school.schoolId, name: 'Form 2A' })
  const students = ['Ana', 'Ben', 'Cleo', 'Dan'].map((first) =>
    backend.insert('students', { school_id: school.schoolId, first_name: first, last_name: 'Two', status: 'active' }),
  )
  // Another class's register, already at the backend, that nothing here touches.
  const otherClass = backend.insert('classes', { school_id: school.schoolId, name: 'Form 3B' })
  backend.insert('attendance', {
    school_id: school.schoolId,
    student_id: students[0],
    class_id: otherClass,
    date: '2026-03-04',
    status: 'present',
  })
  await sync()
  const marks = (status: string) =>
    students.map((id) => ({
      school_id: school.schoolId,
      student_id: id,
      class_id: classId,
      date: '2026-03-04',
      status,
    }))

  await backend.stop()
  await inPage(`await d.upsertLocal("attendance", input.rows, input.key);`, {
    rows: marks('present'),
    key: REGISTER_KEY,
  })
  await backend.start()
  // The second device saves the same register online while this one is still offline.
  const { error } = await school.client.from('attendance').upsert(marks('absent'), { onConflict: REGISTER_KEY })
  assert.equal(error, null)

  assert.deepEqual(await sync(), { pushed: 0, conflicts: students.length, failed: 0 })
  const theirs = backend
    .query('SELECT id, status FROM attendance WHERE class_id = ? ORDER BY id', classId)
    .map((row) => [row.id, row.status])
  assert.deepEqual(
    theirs.map(([, status]) => status),
    students.map(() => 'absent'),
    "the second device's register is kept",
  )
  const mirror = async () =>
    (
      await inPage<Record<string, unknown>[]>(
        `return d.localQuery("attendance", { eq: { class_id: input.classId } });`,
        {
          classId,
        },
      )
    )
      .map((row) => [row.id, row.status])
      .sort()
  assert.deepEqual(await mirror(), theirs, "the mirror holds the backend's rows and no other")
  const local = await inPage<number>(`return (await d.localQuery("attendance")).length;`)
  assert.equal(local, backendCount('attendance'))
  const waiting = await inPage<unknown[]>(`return (await d.getLocalDb()).select("SELECT * FROM outbox");`)
  assert.deepEqual(waiting, [])

  // Redoing the register updates the backend's rows: no failure, no further conflict, no duplicate.
  await inPage(`await d.upsertLocal("attendance", input.rows, input.key);`, { rows: marks('late'), key: REGISTER_KEY })
  assert.deepEqual(await sync(), { pushed: students.length, conflicts: 0, failed: 0 })
  assert.deepEqual(
    backend
      .query('SELECT id, status FROM attendance WHERE class_id = ? ORDER BY id', classId)
      .map((row) => [row.id, row.status]),
    theirs.map(([id]) => [id, 'late']),
  )
  assert.equal(await inPage<number>(`return (await d.localQuery("attendance")).length;`), backendCount('attendance'))
})

test('a push cut after its first entry hides no waiting edit, and the next edit undoes none', async () => {
  const guardianId = backend.insert('guardians', {
    school_id: school.schoolId,
    full_name: 'Grace Ade',
    phone: '+237 600 000 001',
  })
  const studentId = crypto.randomUUID()
  await sync()

  await backend.stop()
  await inPage(
    `await d.saveLocal("guardians", { id: input.guardianId, values: { full_name: "Grace Adeyemi" } });
     await d.saveLocal("guardians", { id: input.guardianId, values: { phone: "+237 600 000 002" } });
     await d.enqueueWrite("students", "insert", input.studentId,
       { id: input.studentId, school_id: input.schoolId, first_name: "Ina", last_name: "K" }, null);
     await d.saveLocal("students", { id: input.studentId, values: { last_name: "Kamga" } });`,
    { guardianId, studentId, schoolId: school.schoolId },
  )
  await backend.start()

  // The network drops once the first write reached the backend.
  const cut = await inPage<{ pushed: number; conflicts: number; failed: number }>(
    `const session = (await window.__client.auth.getSession()).data.session;
     let writes = 0;
     const dropping = d.createClient(input.url, input.key, {
       auth: { persistSession: false, autoRefreshToken: false },
       global: { fetch: (url, init) => {
         const writing = init && init.method && !["GET", "HEAD"].includes(init.method);
         if (writing && writes >= 1) return Promise.reject(new TypeError("Load failed"));
         if (writing) writes += 1;
         return fetch(url, init);
       } },
     });
     await dropping.auth.setSession({ access_token: session.access_token, refresh_token: session.refresh_token });
     return d.pushOutbox(dropping);`,
    { url: backend.url, key: backend.anonKey },
  )
  assert.deepEqual(cut, { pushed: 1, conflicts: 0, failed: 3 })
  const shown = await inPage<Record<string, unknown>>(`return d.localGet("guardians", input.guardianId);`, {
    guardianId,
  })
  assert.equal(shown.full_name, 'Grace Adeyemi')
  assert.equal(shown.phone, '+237 600 000 002', 'the waiting phone edit still shows')

  // The next edit, offline, of another field of each record.
  await backend.stop()
  await inPage(
    `await d.saveLocal("guardians", { id: input.guardianId, values: { email: "grace@example.org" } });
     await d.saveLocal("students", { id: input.studentId, values: { first_name: "Inès" } });`,
    { guardianId, studentId },
  )
  await backend.start()
  assert.deepEqual(await sync(), { pushed: 5, conflicts: 0, failed: 0 })
  const [guardian] = backend.query('SELECT full_name, phone, email FROM guardians WHERE id = ?', guardianId)
  assert.deepEqual(
    { ...guardian },
    { full_name: 'Grace Adeyemi', phone: '+237 600 000 002', email: 'grace@example.org' },
  )
  const [student] = backend.query('SELECT first_name, last_name FROM students WHERE id = ?', studentId)
  assert.deepEqual({ ...student }, { first_name: 'Inès', last_name: 'Kamga' })
  const conflicts = await inPage<unknown[]>(
    `return (await d.getLocalDb()).select("SELECT * FROM conflict_log WHERE table_name IN ('guardians', 'students')");`,
  )
  assert.deepEqual(conflicts, [])
})
