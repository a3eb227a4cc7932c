// The local mirror's statements on the real SQL service in the desktop host give what the data
// layer's tests see on their SQL service double: the same rows for every filter rule, the same
// value types and the same error text.
import assert from 'node:assert/strict'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before, test } from 'node:test'
import { buildFilterClause } from '../../client/data/store/mirror-query.ts'
import { mirrorTableStatement } from '../../client/data/store/mirror-schema.ts'
import { createSqlServiceDouble } from '../../client/data/testing/sql-service-double.ts'
import { startDesktopRig, stopDesktopRig, type DesktopHome } from '../support/desktop-app.ts'
import { newSession, type Driver, type Session } from '../support/webdriver.ts'
import type { Display } from '../support/xvfb.ts'

type SqlValue = null | string | number | boolean
type Statement = { kind: 'execute' | 'select'; query: string; values: SqlValue[] }
type Outcome = { ok: true; value: unknown } | { ok: false; error: unknown }

const DB = 'sqlite:talvo-mirror-parity.db'
const TERMS: Record<string, unknown>[] = [
  { id: 't1', name: 'One', is_current: true, day_of_week: 1 },
  { id: 't2', name: 'Two', is_current: false, day_of_week: 3.0 },
  { id: 't3', name: 'true', is_current: null },
  { id: 't4', name: 'Four', day_of_week: '1' },
]
const FILTERS: Record<string, SqlValue>[] = [
  { is_current: true },
  { is_current: 'true' },
  { is_current: false },
  { is_current: 'false' },
  { day_of_week: 1 },
  { day_of_week: '1' },
  { day_of_week: 3 },
  { name: 'true' },
  { name: '' },
  { is_current: true, day_of_week: 1 },
]

const statements: Statement[] = [
  { kind: 'execute', query: mirrorTableStatement('terms'), values: [] },
  ...TERMS.map((record): Statement => ({
    kind: 'execute',
    query: 'INSERT OR REPLACE INTO terms (id, data) VALUES (?, ?)',
    values: [String(record.id), JSON.stringify(record)],
  })),
  ...FILTERS.map((eq): Statement => {
    const { clause, values } = buildFilterClause(eq)
    return {
      kind: 'select',
      query: `SELECT json_extract(data, '$.id') AS id FROM terms ${clause}`.trimEnd(),
      values: values as SqlValue[],
    }
  }),
  {
    kind: 'select',
    query: 'SELECT typeof(?) AS a, typeof(?) AS b, typeof(?) AS c, typeof(?) AS d',
    values: [3, 2.5, true, null],
  },
  { kind: 'select', query: "SELECT count(*) AS n, 'x' AS t, 0.5 AS r, NULL AS z FROM terms", values: [] },
  { kind: 'select', query: 'SELECT * FROM missing_table', values: [] },
]

let display: Display
let home: DesktopHome
let driver: Driver
const folder = mkdtempSync(join(tmpdir(), 'talvo-parity-'))

before(async () => {
  ;({ display, home, driver } = await startDesktopRig())
})

after(async () => {
  await stopDesktopRig({ driver, display, home })
  rmSync(folder, { recursive: true, force: true })
})

function runInHost(session: Session): Promise<Outcome[]> {
  return session.executeAsync<Outcome[]>(
    `const [db, statements, done] = arguments;
     (async () => {
       const bridge = window.__TALVO_BRIDGE__;
       const outcomes = [];
       await bridge.invoke("plugin:sql|load", { db });
       for (const s of statements) {
         try {
           const value = await bridge.invoke("plugin:sql|" + s.kind, { db, query: s.query, values: s.values });
           outcomes.push({ ok: true, value: s.kind === "execute" ? { rowsAffected: value[0], lastInsertId: value[1] } : value });
         } catch (error) {
           outcomes.push({ ok: false, error });
         }
       }
       return outcomes;
     })().then(done, (error) => done([{ ok: false, error: String(error) }]));`,
    DB,
    statements,
  )
}

async function runOnDouble(): Promise<Outcome[]> {
  const service = createSqlServiceDouble(folder)
  try {
    const db = await service.open(DB)
    const outcomes: Outcome[] = []
    for (const s of statements) {
      try {
        outcomes.push({
          ok: true,
          value: s.kind === 'execute' ? await db.execute(s.query, s.values) : await db.select(s.query, s.values),
        })
      } catch (error) {
        outcomes.push({ ok: false, error })
      }
    }
    return outcomes
  } finally {
    service.close()
  }
}

test("the mirror's statements give the same answers in the desktop host as on the test double", async () => {
  const session = await newSession(driver, home.launcher)
  let host: Outcome[]
  try {
    host = await runInHost(session)
  } finally {
    await session.close()
  }
  const double = await runOnDouble()
  assert.equal(host.length, statements.length, JSON.stringify(host))
  for (let i = 0; i < statements.length; i += 1) {
    assert.deepEqual(host[i], double[i], `statement ${i}: ${statements[i]?.query}`)
  }
  // The boolean rule holds on the real service too: true and "true" find exactly the JSON true row.
  assert.deepEqual(host[TERMS.length + 1], { ok: true, value: [{ id: 't1' }] })
  assert.deepEqual(host[TERMS.length + 2], { ok: true, value: [{ id: 't1' }] })
})
