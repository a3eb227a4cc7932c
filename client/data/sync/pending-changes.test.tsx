// The count of changes waiting beside the Sync button, on a real SQLite mirror and outbox.
import '../../features/finance/testing/happy-dom-window'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { QueryClient, QueryClientProvider } from '@tanstack/react-query'
import { afterAll, beforeAll, expect, it } from 'vitest'
import { bindLocalAccount, setSqlOpener } from '../store/local-store'
import { usePendingCount } from './pending-changes'
import { saveLocal } from '../hooks/record-roads'
import { createSqlServiceDouble } from '../testing/sql-service-double'

const folder = mkdtempSync(join(tmpdir(), 'talvo-pending-count-'))
const service = createSqlServiceDouble(folder)

beforeAll(() => {
  setSqlOpener(service.open)
  bindLocalAccount('pending-account')
  ;(window as unknown as { __TALVO_BRIDGE__: object }).__TALVO_BRIDGE__ = {}
})
afterAll(() => {
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

it('counts a change the moment it is queued, without waiting for the next poll', async () => {
  let count = -1
  function Probe() {
    count = usePendingCount()
    return null
  }
  const root = createRoot(document.createElement('div'))
  const queries = new QueryClient({ defaultOptions: { queries: { retry: false } } })
  act(() =>
    root.render(
      <QueryClientProvider client={queries}>
        <Probe />
      </QueryClientProvider>,
    ),
  )
  const settle = async (until: () => boolean) => {
    for (let i = 0; i < 100 && !until(); i++) await act(() => new Promise((r) => setTimeout(r, 20)))
  }
  await settle(() => count === 0)
  expect(count).toBe(0)
  // Two seconds at most: far sooner than the slow poll would read it again.
  await saveLocal('subjects', { newId: 'subject-1', values: { name: 'Chemistry' } })
  await settle(() => count === 1)
  expect(count).toBe(1)
  await saveLocal('subjects', { id: 'subject-1', values: { name: 'Organic chemistry' } })
  await settle(() => count === 2)
  expect(count).toBe(2)
  act(() => root.unmount())
  queries.clear()
})
