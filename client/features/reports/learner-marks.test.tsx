// A class's marks read on the desktop road: a real SQLite mirror behind the table hooks, so what
// the screens get is what the shell would give them.
import '../finance/testing/happy-dom-window'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { act } from 'react'
import { createRoot, type Root } from 'react-dom/client'
import { QueryClient, QueryClientProvider } from '@tanstack/react-query'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { bindLocalAccount, localUpsert, setSqlOpener } from '../../data/local-store'
import type { DataRecord } from '../../data/mirror-query'
import { createSqlServiceDouble } from '../../data/testing/sql-service-double'
import { useStudentMarks } from './report-hooks'

const folder = mkdtempSync(join(tmpdir(), 'talvo-learner-marks-'))
const service = createSqlServiceDouble(folder)

beforeAll(async () => {
  setSqlOpener(service.open)
  bindLocalAccount('marks-account')
  ;(window as unknown as { __TALVO_BRIDGE__: object }).__TALVO_BRIDGE__ = {}
  const marks = [
    ['m1', 's1', 12],
    ['m2', 's1', 15],
    ['m3', 's2', 9],
    ['m4', 'other', 20],
  ] as const
  for (const [id, student, score] of marks) await localUpsert('marks', { id, student_id: student, score })
})
afterAll(() => {
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

/** What the hook gives once every read has arrived, for the given learners. */
async function marksOf(studentIds: string[]): Promise<DataRecord[]> {
  const host = document.createElement('div')
  const root: Root = createRoot(host)
  let seen: { data: DataRecord[]; arrived: boolean } = { data: [], arrived: false }
  function Probe() {
    const { data, reads } = useStudentMarks(studentIds)
    seen = { data, arrived: reads.every((read) => read.data !== undefined) }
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
  for (let i = 0; i < 100 && !seen.arrived; i++) await act(() => new Promise((r) => setTimeout(r, 20)))
  act(() => root.unmount())
  queries.clear()
  return seen.data
}

describe("a class's marks", () => {
  it.each([
    { learners: ['s1', 's2'], marks: ['m1', 'm2', 'm3'] },
    // A learner listed twice (two enrolments in the class) counts each mark once.
    { learners: ['s1', 's1'], marks: ['m1', 'm2'] },
    { learners: ['nobody'], marks: [] },
    { learners: [], marks: [] },
  ])('are the marks of its learners $learners only', async ({ learners, marks }) => {
    const read = await marksOf(learners)
    expect(read.map((mark) => mark.id).sort()).toEqual(marks)
  })
})
