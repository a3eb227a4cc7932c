// @vitest-environment happy-dom
import { act } from 'react'
import { createRoot, type Root } from 'react-dom/client'
import { QueryClient, QueryClientProvider, QueryObserver } from '@tanstack/react-query'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { redeemParentInvite } from '../../core/server/operations'
import { toast } from '../../ui/toaster'
import { LinkChildForm } from './link-child-form'

vi.mock('../../core/server/operations', () => ({ redeemParentInvite: vi.fn() }))
vi.mock('../../ui/toaster', () => ({ toast: { error: vi.fn(), success: vi.fn() } }))
;(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true

let root: Root
let host: HTMLElement
let queries: QueryClient
const events: string[] = []

beforeEach(() => {
  events.length = 0
  vi.mocked(toast.success)
    .mockReset()
    .mockImplementation(() => events.push('toast'))
  vi.mocked(toast.error).mockReset()
  vi.mocked(redeemParentInvite).mockReset()
  queries = new QueryClient({ defaultOptions: { queries: { retry: false } } })
  host = document.createElement('div')
  document.body.appendChild(host)
  root = createRoot(host)
  act(() =>
    root.render(
      <QueryClientProvider client={queries}>
        <LinkChildForm />
      </QueryClientProvider>,
    ),
  )
})
afterEach(() => {
  act(() => root.unmount())
  host.remove()
})

const input = () => host.querySelector<HTMLInputElement>('#invite-code')!
const button = () => host.querySelector<HTMLButtonElement>('button[type=submit]')!
const type = (value: string) =>
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input(), value)
    input().dispatchEvent(new Event('input', { bubbles: true }))
  })
// Submits, then lets the request and the refresh behind it finish.
const submit = async () => {
  await act(async () => void button().form!.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true })))
  await act(() => new Promise((resolve) => setTimeout(resolve, 50)))
}

describe('LinkChildForm', () => {
  it('upper-cases the code and enables the button at six characters', () => {
    type('abcd1')
    expect(input().value).toBe('ABCD1')
    expect(button().disabled).toBe(true)
    type('abcd12')
    expect(button().disabled).toBe(false)
  })

  it('empties the field and toasts only after the children are read again', async () => {
    // The parent's children are on screen: the toast must wait for their fresh read.
    const children = new QueryObserver(queries, {
      queryKey: ['my-children', 'p1'],
      queryFn: async () => {
        await new Promise((resolve) => setTimeout(resolve, 10))
        events.push('refetch')
        return []
      },
    })
    const unsubscribe = children.subscribe(() => undefined)
    await act(() => children.refetch())
    events.length = 0
    vi.mocked(redeemParentInvite).mockResolvedValue(undefined)
    type(' abcd1234 ')
    await submit()
    expect(redeemParentInvite).toHaveBeenCalledWith({ data: { code: 'ABCD1234' } })
    expect(input().value).toBe('')
    expect(events).toEqual(['refetch', 'toast'])
    unsubscribe()
  })

  it('keeps the typed code and shows the server’s reason on failure', async () => {
    vi.mocked(redeemParentInvite).mockRejectedValue(new Error('This invite code has expired'))
    type('abcd1234')
    await submit()
    expect(toast.error).toHaveBeenCalledWith('This invite code has expired')
    expect(input().value).toBe('ABCD1234')
    expect(button().disabled).toBe(false)
  })
})
