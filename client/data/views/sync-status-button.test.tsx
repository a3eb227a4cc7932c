// @vitest-environment happy-dom
import { QueryClient, QueryClientProvider } from '@tanstack/react-query'
import { renderToStaticMarkup } from 'react-dom/server'
import { afterEach, describe, expect, it } from 'vitest'
import { SyncStatusButton } from './sync-status-button'

const render = () =>
  renderToStaticMarkup(
    <QueryClientProvider client={new QueryClient()}>
      <SyncStatusButton schoolId="school-1" />
    </QueryClientProvider>,
  )

afterEach(() => {
  delete window.__TALVO_BRIDGE__
})

describe('SyncStatusButton', () => {
  it('renders nothing in a browser', () => {
    expect(render()).toBe('')
  })

  it('shows an enabled Sync button and no conflict count in the desktop shell', () => {
    Object.assign(window, { __TALVO_BRIDGE__: {} })
    const host = document.createElement('div')
    host.innerHTML = render()
    const button = host.querySelector('button')
    expect(button?.textContent).toBe('Sync')
    expect(button?.disabled).toBe(false)
    expect(host.textContent).not.toMatch(/\d/)
  })
})
