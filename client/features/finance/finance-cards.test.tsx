// The student's charges and payments cards on the desktop road: a real SQLite mirror and
// outbox behind them, so what they show and write is what the shell would.
import { pageEvent } from './testing/happy-dom-window'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { act } from 'react'
import type { ReactNode } from 'react'
import { createRoot, type Root } from 'react-dom/client'
import { QueryClient, QueryClientProvider } from '@tanstack/react-query'
import { RouterProvider, createMemoryHistory, createRootRoute, createRouter } from '@tanstack/react-router'
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { i18nReady } from '../../i18n/i18n'
import { bindLocalAccount, localQuery, localUpsert, setSqlOpener } from '../../data/store/local-store'
import { createSqlServiceDouble } from '../../data/testing/sql-service-double'
import { toast } from '../../ui/toaster'
import { FeeStructureCard } from './fee-structure-card'
import { StudentChargesCard } from './student-charges-card'
import { StudentPaymentsCard } from './student-payments-card'

vi.mock('../../ui/toaster', () => ({ toast: { error: vi.fn(), success: vi.fn(), info: vi.fn() } }))

const folder = mkdtempSync(join(tmpdir(), 'talvo-finance-cards-'))
const service = createSqlServiceDouble(folder)
let root: Root
let host: HTMLElement

beforeAll(async () => {
  await i18nReady
  setSqlOpener(service.open)
  bindLocalAccount('cards-account')
  ;(window as unknown as { __TALVO_BRIDGE__: object }).__TALVO_BRIDGE__ = {}
  await localUpsert('terms', { id: 't1', name: 'Term 1', is_current: true })
  const charge = { student_id: 's1', term_id: 't1', amount_due: 100 }
  await localUpsert('student_fees', {
    id: 'c1',
    ...charge,
    description: 'Trip',
    discount_amount: 150,
    created_at: '2026-01-01T00:00:00Z',
  })
  await localUpsert('student_fees', { id: 'c2', ...charge, description: 'Books', created_at: '2026-01-02T00:00:00Z' })
  await localUpsert('payments', {
    id: 'p1',
    student_id: 's1',
    term_id: 't1',
    amount: 30,
    method: 'cash',
    paid_at: '2026-01-05T11:00:00.000Z',
  })
  await localUpsert('payments', {
    id: 'p2',
    student_id: 's1',
    invoice_id: 'i1',
    amount: 999,
    method: 'card',
    paid_at: '2026-01-06T11:00:00.000Z',
  })
})
afterAll(() => {
  service.close()
  rmSync(folder, { recursive: true, force: true })
})
beforeEach(() => {
  host = document.createElement('div')
  document.body.appendChild(host)
  root = createRoot(host)
  vi.mocked(toast.error).mockClear()
})
afterEach(() => {
  act(() => root.unmount())
  host.remove()
})

const text = () => host.textContent ?? ''
const button = (name: string) => [...host.querySelectorAll('button')].find((b) => b.textContent?.trim() === name)

async function settle(until: () => boolean) {
  for (let i = 0; i < 100 && !until(); i++) await act(() => new Promise((r) => setTimeout(r, 20)))
}

async function mount(ui: ReactNode) {
  const queries = new QueryClient({ defaultOptions: { queries: { staleTime: Infinity, retry: false } } })
  queries.setQueryData(['profile'], {
    id: 'admin-1',
    school_id: 'school',
    role: 'admin',
    full_name: null,
    email: null,
    schools: null,
  })
  const router = createRouter({
    routeTree: createRootRoute({ component: () => ui }),
    history: createMemoryHistory({ initialEntries: ['/'] }),
  })
  await act(async () => {
    root.render(
      <QueryClientProvider client={queries}>
        <RouterProvider router={router} />
      </QueryClientProvider>,
    )
  })
  await settle(() => text().includes('Books') || text().includes('XAF 30'))
}

async function type(input: HTMLInputElement, value: string) {
  await act(async () => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, value)
    input.dispatchEvent(pageEvent('input'))
  })
}

const field = (selector: string) => host.querySelector<HTMLInputElement>(selector)!
const press = (name: string) => act(async () => button(name)!.click())
// Submits the button's form as a click on it does; happy-dom's click submitted it only the first time.
const submit = (name: string) => act(async () => button(name)!.form!.dispatchEvent(pageEvent('submit')))

describe('StudentPaymentsCard', () => {
  it('shows the term ledger only, refuses a zero amount and records a payment at local noon of the chosen day', async () => {
    await mount(<StudentPaymentsCard studentId="s1" />)
    expect(text()).toContain('Payments — Term 1')
    expect(text()).toContain('XAF 100') // billed: the oversized discount stops its own charge at 0
    expect(text()).toContain('XAF 70')
    expect(text()).not.toContain('XAF 999')

    await press('Record payment')
    await type(field('#payment-amount'), '0')
    await submit('Save payment')
    expect(toast.error).toHaveBeenCalledWith('Enter a valid amount')

    await type(field('#payment-amount'), '50')
    await type(field('#payment-date'), '2026-03-03')
    await submit('Save payment')
    await settle(() => text().includes('XAF 50'))
    const [stored] = await localQuery('payments', { eq: { amount: 50 } })
    expect(stored).toMatchObject({
      school_id: 'school',
      student_id: 's1',
      term_id: 't1',
      method: 'cash',
      recorded_by: 'admin-1',
      note: null,
    })
    const day = new Date(String(stored!.paid_at))
    expect([day.getFullYear(), day.getMonth(), day.getDate(), day.getHours()]).toEqual([2026, 2, 3, 12])
  })

  it('read-only shows figures, list and receipt links without the form or deletes', async () => {
    await mount(<StudentPaymentsCard studentId="s1" readOnly />)
    expect(text()).toContain('XAF 30')
    expect(button('Record payment')).toBeUndefined()
    expect(host.querySelector('[aria-label="Delete payment"]')).toBeNull()
    expect(host.querySelectorAll('a[href^="/receipts/"]').length).toBeGreaterThan(0)
  })
})

describe('StudentChargesCard', () => {
  it('owes the sum of net fees and refuses a discount above the amount due', async () => {
    await mount(<StudentChargesCard studentId="s1" />)
    const figures = [...host.querySelectorAll('.grid p.text-lg')].map((p) => p.textContent)
    expect(figures).toEqual(['XAF 200', 'XAF 100', 'XAF 100'])

    const discount = host.querySelectorAll<HTMLInputElement>('input[aria-label="Discount"]')[1]!
    const leave = () => act(async () => discount.dispatchEvent(pageEvent('focusout')))
    await type(discount, '150')
    await leave()
    expect(toast.error).toHaveBeenCalledWith('Enter a discount between 0 and the amount due')
    await type(discount, '40')
    await leave()
    await settle(() => vi.mocked(toast.success).mock.calls.some(([message]) => message === 'Discount updated'))
    const [books] = await localQuery('student_fees', { eq: { id: 'c2' } })
    expect(books!.discount_amount).toBe(40)
  })

  it('refuses a negative, zero or fractional one-off charge beside the amount field and writes nothing', async () => {
    await mount(<StudentChargesCard studentId="s1" />)
    await type(field('#charge-description'), 'Field trip')
    const before = (await localQuery('student_fees', {})).length
    for (const [typed, message] of [
      ['-5000', 'Enter an amount greater than 0.'],
      ['', 'Enter an amount greater than 0.'],
      ['99.5', 'Enter a whole amount: XAF has no fractions.'],
    ]) {
      await type(field('#charge-amount'), typed!)
      await submit('Add charge')
      expect(host.querySelector('#charge-amount-error')?.textContent).toBe(message)
      expect(field('#charge-amount').getAttribute('aria-invalid')).toBe('true')
    }
    expect((await localQuery('student_fees', {})).length).toBe(before)
    await type(field('#charge-amount'), '5000')
    expect(host.querySelector('#charge-amount-error')?.textContent ?? '').toBe('')
  })
})

describe('FeeStructureCard', () => {
  it('refuses a fractional or negative fee amount beside the field, then adds a whole one', async () => {
    await mount(<FeeStructureCard schoolId="school" />)
    await type(field('#fee-item-name'), 'Uniform')
    for (const [typed, message] of [
      ['1500.5', 'Enter a whole amount: XAF has no fractions.'],
      ['-100', 'The amount cannot be negative.'],
    ]) {
      await type(field('#fee-item-amount'), typed!)
      await submit('Add fee item')
      expect(host.querySelector('#fee-item-amount-error')?.textContent).toBe(message)
    }
    expect(await localQuery('fee_items', { eq: { name: 'Uniform' } })).toEqual([])
    await type(field('#fee-item-amount'), '1500')
    await submit('Add fee item')
    await settle(() => vi.mocked(toast.success).mock.calls.some(([message]) => message === 'Fee item added'))
    const [stored] = await localQuery('fee_items', { eq: { name: 'Uniform' } })
    expect(stored!.amount).toBe(1500)
    expect(host.querySelector('#fee-item-amount-error')?.textContent ?? '').toBe('')
  })
})
