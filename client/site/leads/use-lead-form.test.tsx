// @vitest-environment happy-dom
import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { afterEach, expect, it, vi } from 'vitest'
import type { LeadSubmission } from '../../core/server/operations'
import { useLeadForm, type LeadForm } from './use-lead-form'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

const lead: LeadSubmission = { kind: 'newsletter', email: 'a@b.c', sourcePath: '/', locale: 'en', company: '' }

let form: LeadForm<LeadSubmission>
const host = document.createElement('div')
const root = createRoot(host)

function Probe({ send }: { send: (payload: LeadSubmission) => Promise<unknown> }) {
  form = useLeadForm(send)
  return null
}

afterEach(async () => {
  await act(async () => root.render(null))
})

it('sends once when the button is pressed twice while the first request is in flight', async () => {
  let answer: (reply: unknown) => void = () => {}
  const send = vi.fn(() => new Promise((resolve) => (answer = resolve)))
  await act(async () => root.render(<Probe send={send} />))
  let first: Promise<boolean> = Promise.resolve(false)
  let second: Promise<boolean> = Promise.resolve(true)
  await act(async () => {
    first = form.submit(lead)
    second = form.submit(lead)
  })
  expect(form.state.status).toBe('saving')
  await act(async () => answer({ ok: true }))
  expect([await first, await second]).toEqual([true, false])
  expect(send).toHaveBeenCalledTimes(1)
  expect(form.state.status).toBe('done')
})

it.each([
  ['a reply with ok false', () => Promise.resolve({ ok: false }), null],
  ['a raw document (inside the shell)', () => Promise.resolve('<!DOCTYPE html>'), null],
  ['a lost connection', () => Promise.reject(new TypeError('Failed to fetch')), null],
  [
    'a rate-limit refusal',
    () => Promise.reject(new Error('Too many attempts, try again in a minute')),
    'Too many attempts, try again in a minute',
  ],
])('%s ends in error, and the next keystroke clears it', async (_case, send, message) => {
  await act(async () => root.render(<Probe send={send} />))
  await act(async () => void (await form.submit(lead)))
  expect(form.state).toEqual({ status: 'error', message })
  await act(async () => form.edit())
  expect(form.state.status).toBe('idle')
})

it('sends nothing for invalid input', async () => {
  const send = vi.fn(() => Promise.resolve({ ok: true }))
  await act(async () => root.render(<Probe send={send} />))
  await act(async () => void (await form.submit(null)))
  expect(send).not.toHaveBeenCalled()
  expect(form.state).toEqual({ status: 'error', message: null })
})
