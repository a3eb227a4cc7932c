// @vitest-environment happy-dom
import { QueryClient, QueryClientProvider } from '@tanstack/react-query'
import { renderToStaticMarkup } from 'react-dom/server'
import { beforeAll, describe, expect, it } from 'vitest'
import { i18n, i18nReady } from '../../i18n/i18n'
import { ConflictCard } from './conflict-card'
import type { ConflictRow } from '../sync/conflicts'

function render(row: Partial<ConflictRow>): HTMLElement {
  const host = document.createElement('div')
  host.innerHTML = renderToStaticMarkup(
    <QueryClientProvider client={new QueryClient()}>
      <ConflictCard
        row={{
          id: 'c1',
          table_name: 'attendance',
          row_id: 'r1',
          local_payload: '{}',
          server_payload: '{}',
          detected_at: '2026-03-01T08:00:00.000Z',
          resolved_at: null,
          ...row,
        }}
      />
    </QueryClientProvider>,
  )
  return host
}

describe('ConflictCard', () => {
  beforeAll(() => i18nReady)

  it('shows a given-up insert with its reason in words, never the database message, and no table', async () => {
    const host = render({
      table_name: 'student_fees',
      local_payload: JSON.stringify({ id: 'r1', name: 'Ana' }),
      server_payload: JSON.stringify({ __push_failed__: true, op: 'insert', error: 'duplicate key value' }),
    })
    expect(host.textContent).toContain('Never saved')
    expect(host.textContent).toContain(
      'This insert kept failing and was never saved to the server. Reason: a record with the same details already ' +
        "exists on the server. You'll need to redo it",
    )
    expect(host.textContent).not.toContain('duplicate key value')
    expect(host.querySelector('table')).toBeNull()
    expect(host.textContent).toContain('student fees')

    await i18n.changeLanguage('fr')
    try {
      const french = render({
        local_payload: '{"id":"r1"}',
        server_payload: JSON.stringify({
          __push_failed__: true,
          op: 'update',
          error: 'No marks record with id r1 was updated',
        }),
      })
      expect(french.textContent).toContain('Reason: l’enregistrement n’existe plus sur le serveur.')
    } finally {
      await i18n.changeLanguage('en')
    }
  })

  it('lists only the differing fields of a conflict, never the version', () => {
    const host = render({
      local_payload: JSON.stringify({ id: 'r1', status: 'present', student_id: 's', updated_at: '1' }),
      server_payload: JSON.stringify({ id: 'r1', status: 'late', student_id: 's', updated_at: '2' }),
    })
    expect(host.textContent).toContain('Server version kept')
    const cells = [...host.querySelectorAll('tbody td')].map((cell) => cell.textContent)
    expect(cells).toEqual(['status', 'present', 'late'])
    expect([...host.querySelectorAll('th')].map((cell) => cell.textContent)).toEqual([
      'Field',
      'Your offline edit',
      'Kept (server)',
    ])
  })

  it('says so when nothing differs, and falls back to generic words for a bare marker', () => {
    const same = render({ local_payload: '{"id":"a","x":1}', server_payload: '{"id":"b","x":1}' })
    expect(same.textContent).toContain('No differing fields (likely already resolved elsewhere).')
    const bare = render({ server_payload: '{"__push_failed__":true}' })
    expect(bare.textContent).toContain('This change kept failing')
    expect(bare.textContent).toContain('Reason: the server refused this change.')
  })
})
