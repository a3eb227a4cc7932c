// Crash safety of the offline road in the real desktop host: the host is killed with SIGKILL right
// after a burst of offline writes and again in the middle of a push, then started again on the
// same folders. Every edit must reach the backend exactly once, with no conflict logged.
import assert from 'node:assert/strict'
import { readFile, writeFile } from 'node:fs/promises'
import { join } from 'node:path'
import { after, before, test } from 'node:test'
import {
  createSchoolAdmin,
  startLocalBackend,
  type LocalBackend,
  type SchoolAdmin,
} from '../../client/data/testing/local-backend.ts'
import { desktopBinary, startDesktopRig, stopDesktopRig, type DesktopHome } from '../support/desktop-app.ts'
import { inPage as _inPage, startDataLayer, syncInPage } from '../support/host-data-layer.ts'
import { newSession, type Driver, type Session } from '../support/webdriver.ts'
import type { Display } from '../support/xvfb.ts'

let backend: LocalBackend
let school: SchoolAdmin
let display: Display
let home: DesktopHome
let driver: Driver
let session: Session | null = null

before(async () => {
  backend = await startLocalBackend(['--client-origin', 'talvo://localhost'])
  school = await createSchoolAdmin(backend, 'Killed Host School')
  ;({ display, home, driver } = await startDesktopRig())
  // The driver starts the host itself: this launcher records the host's process id for the kill.
  await writeFile(
    home.launcher,
    `#!/bin/sh\n"${desktopBinary}" "$@" &\necho $! > "${join(home.folder, 'host.pid')}"\nwait $!\n`,
  )
})

after(async () => {
  await session?.close()
  await stopDesktopRig({ driver, display, home })
  await backend?.close()
})

async function killHost(): Promise<void> {
  const pid = Number(await readFile(join(home.folder, 'host.pid'), 'utf8'))
  process.kill(pid, 'SIGKILL')
  await session?.close()
  session = null
}

// Starts the host on the kept folders, with the data layer signed in as the school's admin.
async function startHost(): Promise<void> {
  session = await newSession(driver, home.launcher)
  await startDataLayer(session, backend, school)
}

function inPage<T>(body: string, input: unknown = {}): Promise<T> {
  assert.ok(session, 'the host runs')
  return _inPage<T>(session, body, input)
}

const sync = () => {
  assert.ok(session, 'the host runs')
  return syncInPage(session, school.schoolId)
}

const BURST = 60

// Offline inserts, each followed by an edit of one shared record: the room ends as the last write.
const writeBurst = (first: number) =>
  inPage<void>(
    `for (let i = input.first; i < input.first + input.count; i += 1) {
       await d.saveLocal("students", { values: { school_id: input.schoolId, first_name: "Burst " + i, last_name: "Kill" } });
       await d.saveLocal("classes", { id: input.classId, values: { room: String(i) } });
     }`,
    { first, count: BURST, schoolId: school.schoolId, classId },
  )

let classId = ''

const backendStudents = () =>
  backend
    .query("SELECT first_name FROM students WHERE school_id = ? AND last_name = 'Kill'", school.schoolId)
    .map((row) => String(row.first_name))

test('edits survive a kill right after they were made and one in the middle of their push', async () => {
  classId = backend.insert('classes', { school_id: school.schoolId, name: 'Form K', room: 'K' })
  await startHost()
  await sync()

  await writeBurst(0)
  await killHost()
  await startHost()
  const queued = await inPage<number>(
    `return (await (await d.getLocalDb()).select("SELECT count(*) AS n FROM outbox"))[0].n;`,
  )
  assert.equal(queued, 2 * BURST, 'every offline write kept its outbox entry')

  // A second burst, then a push that the kill interrupts once part of it reached the backend.
  await writeBurst(BURST)
  assert.ok(session)
  await session.execute(`window.__talvoData.pushOutbox(window.__client);`)
  const deadline = Date.now() + 60_000
  while (backendStudents().length < 5) {
    assert.ok(Date.now() < deadline, 'the push reaches the backend')
    await new Promise((done) => setTimeout(done, 5))
  }
  await killHost()
  const landed = backendStudents().length
  assert.ok(landed < 2 * BURST, `the kill came in the middle of the push (${landed} landed)`)

  await startHost()
  const result = await sync()
  assert.equal(result.conflicts, 0)
  assert.equal(result.failed, 0)
  const names = backendStudents().sort()
  const expected = Array.from({ length: 2 * BURST }, (_, i) => `Burst ${i}`).sort()
  assert.deepEqual(names, expected, 'every insert reached the backend once')
  const [stored] = backend.query('SELECT room FROM classes WHERE id = ?', classId)
  assert.equal(stored?.room, String(2 * BURST - 1), 'the last edit won')
  const left = await inPage<{ outbox: number; conflicts: number; mirrored: number }>(
    `const db = await d.getLocalDb();
     const count = async (sql) => (await db.select(sql))[0].n;
     return {
       outbox: await count("SELECT count(*) AS n FROM outbox"),
       conflicts: await count("SELECT count(*) AS n FROM conflict_log"),
       mirrored: (await d.localQuery("students", { eq: { last_name: "Kill" } })).length,
     };`,
  )
  assert.deepEqual(left, { outbox: 0, conflicts: 0, mirrored: 2 * BURST })
})
