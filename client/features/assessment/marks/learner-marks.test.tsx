// A class's marks read on the desktop road: a real SQLite mirror behind the table hooks, so what
// the screens get is what the shell would give them.
import '../../finance/testing/happy-dom-window'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { act } from 'react'
import { createRoot, type Root } from 'react-dom/client'
import { QueryClient, QueryClientProvider } from '@tanstack/react-query'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { bindLocalAccount, localUpsert, setSqlOpener } from '../../../data/store/local-store'
import type { DataRecord } from '../../../data/store/mirror-query'
import { createSqlServiceDouble } from '../../../data/testing/sql-service-double'
import { useClassMarks, useStudentMarks } from './learner-marks'

const folder = mkdtempSync(join(tmpdir(), 'talvo-learner-marks-'))
const service = createSqlServiceDouble(folder)

beforeAll(async () => {
  setSqlOpener(service.open)
  bindLocalAccount('marks-account')
  ;(window as unknown as { __TALVO_BRIDGE__: object }).__TALVO_BRIDGE__ = {}
  // Learners s1 and s2 are in class c1; s1 also has a mark recorded in another class, and a learner
  // who has left c1 still has one recorded there.
  const marks = [
    ['m1', 's1', 'c1'],
    ['m2', 's1', 'c2'],
    ['m3', 's2', 'c1'],
    ['m4', 'other', 'c2'],
    ['m5', 'gone', 'c1'],
  ] as const
  for (const [id, student, klass] of marks) await localUpsert('marks', { id, student_id: student, class_id: klass })
})
afterAll(() => {
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

/** What a hook gives once every read it started has arrived. */
async function settled(read: () => DataRecord[]): Promise<DataRecord[]> {
  const host = document.createElement('div')
  const root: Root = createRoot(host)
  let seen: DataRecord[] = []
  function Probe() {
    seen = read()
    return null
  }
  const queries = new QueryClient({ defaultOptions: { queries: { retry: false } } })
  act(() =>
    root.render(
      <QueryClientProvider client={queries}>
        <Probe />
      </QueryClientProvider>,
    ),
  )
  // Until every read the hook started has its rows and the screen has drawn them.
  const arrived = () =>
    queries
      .getQueryCache()
      .getAll()
      .every((query) => query.state.status === 'success')
  for (let i = 0; i < 200 && !(arrived() && queries.isFetching() === 0); i++)
    await act(() => new Promise((r) => setTimeout(r, 10)))
  await act(() => new Promise((r) => setTimeout(r, 0)))
  act(() => root.unmount())
  queries.clear()
  return seen
}

describe("a class's marks", () => {
  it.each([
    { learners: ['s1', 's2'], marks: ['m1', 'm2', 'm3'] },
    // A learner listed twice (two enrolments in the class) counts each mark once.
    { learners: ['s1', 's1'], marks: ['m1', 'm2'] },
    { learners: ['nobody'], marks: [] },
    { learners: [], marks: [] },
  ])('are the marks of its learners $learners only', async ({ learners, marks }) => {
    const read = await settled(() => useStudentMarks(learners).data)
    expect(read.map((mark) => mark.id).sort()).toEqual(marks)
  })

  it("for its marks panel are its learners' marks and those recorded in it, each once", async () => {
    const read = await settled(() => useClassMarks('c1', ['s1', 's2']))
    expect(read.map((mark) => mark.id).sort()).toEqual(['m1', 'm2', 'm3', 'm5'])
  })
})
