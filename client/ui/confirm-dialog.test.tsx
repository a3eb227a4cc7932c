// @vitest-environment happy-dom
import { act } from 'react'
import { createRoot, type Root } from 'react-dom/client'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { i18nReady } from '../i18n/i18n'
import { useConfirm, type ConfirmRequest } from './confirm-dialog'
;(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true

let root: Root
let host: HTMLElement
let ask: (request: ConfirmRequest) => Promise<boolean>

function Harness() {
  const { confirm, dialog } = useConfirm()
  ask = confirm
  return dialog
}

beforeEach(async () => {
  await i18nReady
  host = document.createElement('div')
  document.body.appendChild(host)
  root = createRoot(host)
  act(() => root.render(<Harness />))
})
afterEach(() => {
  act(() => root.unmount())
  host.remove()
})

const dialog = () => document.querySelector<HTMLElement>('[data-testid="confirm-dialog"]')
const open = (request: ConfirmRequest) => {
  let answer!: Promise<boolean>
  act(() => void (answer = ask(request)))
  return answer
}
const click = (element: HTMLElement | null | undefined) => act(() => element!.click())
const buttonNamed = (name: string) => [...dialog()!.querySelectorAll('button')].find((b) => b.textContent === name)

describe('the confirmation every destructive action asks', () => {
  it('names the record and what goes, and answers yes only on the action', async () => {
    const yes = open({ title: 'Delete Form 2?', body: 'Its enrolments go with it.' })
    expect(dialog()?.textContent).toContain('Delete Form 2?')
    expect(dialog()?.textContent).toContain('Its enrolments go with it.')
    click(dialog()!.querySelector<HTMLElement>('[data-testid="confirm-action"]'))
    await expect(yes).resolves.toBe(true)
    expect(dialog()).toBeNull()
  })

  it.each([
    ['Cancel', () => click(buttonNamed('Cancel'))],
    [
      'Escape',
      () => act(() => void dialog()!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))),
    ],
  ])('answers no on %s', async (_name, dismiss) => {
    const answer = open({ title: 'Delete?' })
    dismiss()
    await expect(answer).resolves.toBe(false)
    expect(dialog()).toBeNull()
  })

  it('answers an earlier question no when a second one replaces it', async () => {
    const first = open({ title: 'Delete A?' })
    const second = open({ title: 'Delete B?', confirmLabel: 'Remove' })
    await expect(first).resolves.toBe(false)
    expect(dialog()?.textContent).toContain('Delete B?')
    click(buttonNamed('Remove'))
    await expect(second).resolves.toBe(true)
  })
})
