// @vitest-environment happy-dom
import { act, useState } from 'react'
import { createRoot } from 'react-dom/client'
import { afterEach, describe, expect, it } from 'vitest'
import { ChoiceField, renderedChoices } from './form-field'
import { WINDOW_FROM } from './windowed-list'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

const mounted: Array<() => void> = []
afterEach(() => mounted.splice(0).forEach((unmount) => unmount()))

function render(element: React.ReactElement) {
  const host = document.createElement('div')
  document.body.append(host)
  const root = createRoot(host)
  act(() => root.render(element))
  mounted.push(() => {
    act(() => root.unmount())
    host.remove()
  })
  return host
}

const students = Array.from({ length: 300 }, (_, i) => ({ value: `s${i}`, label: `Student ${i}` }))
const short = students.slice(0, WINDOW_FROM)

describe('renderedChoices', () => {
  it.each([
    ['a closed long list keeps only the chosen one', students, 's120', false, ['s120']],
    ['a closed long list with nothing chosen keeps none', students, '', false, []],
    ['a closed long list whose value is not a choice keeps none', students, 'gone', false, []],
    ['an open long list keeps every one', students, 's120', true, students.map((c) => c.value)],
    ['a closed short list keeps every one', short, 's3', false, short.map((c) => c.value)],
  ])('%s', (_label, choices, value, open, expected) => {
    expect(renderedChoices(choices, value, open).map((choice) => choice.value)).toEqual(expected)
  })
})

function Picker() {
  const [value, setValue] = useState('s120')
  return <ChoiceField id="student" label="Student" value={value} onChange={setValue} choices={students} />
}

describe('ChoiceField with a long list', () => {
  it('shows the chosen label while closed, offers every choice once open, and takes a new one', () => {
    const host = render(<Picker />)
    const trigger = host.querySelector<HTMLButtonElement>('#student')!
    expect(trigger.textContent).toContain('Student 120')

    act(() => {
      trigger.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }))
    })
    const options = [...document.querySelectorAll<HTMLElement>('[role="option"]')]
    expect(options).toHaveLength(students.length)

    const next = options.find((option) => option.textContent === 'Student 7')!
    act(() => {
      next.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, pointerType: 'mouse' }))
      next.dispatchEvent(new MouseEvent('click', { bubbles: true }))
    })
    expect(document.querySelectorAll('[role="option"]')).toHaveLength(0)
    expect(trigger.textContent).toContain('Student 7')
  })
})
