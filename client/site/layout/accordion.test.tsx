// @vitest-environment happy-dom
import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { afterAll, beforeAll, expect, it } from 'vitest'
import { Accordion, AccordionContent, AccordionItem, AccordionTrigger } from './accordion'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

const host = document.createElement('div')
document.body.append(host)
const root = createRoot(host)
const questions = ['How do I add teachers?', 'Can I work offline?', 'Can I import students?']

beforeAll(async () => {
  await act(async () =>
    root.render(
      <Accordion>
        {questions.map((q) => (
          <AccordionItem key={q} value={q}>
            <AccordionTrigger>{q}</AccordionTrigger>
            <AccordionContent>Answer to {q}</AccordionContent>
          </AccordionItem>
        ))}
      </Accordion>,
    ),
  )
})

afterAll(async () => {
  await act(async () => root.unmount())
  host.remove()
})

const triggers = () => [...host.querySelectorAll('button')]
const open = () => triggers().map((button) => button.getAttribute('aria-expanded') === 'true')

it('starts closed, keeps at most one entry open and closes the open one when chosen again', async () => {
  expect(open()).toEqual([false, false, false])
  await act(async () => triggers()[0]!.click())
  expect(open()).toEqual([true, false, false])
  expect(host.textContent).toContain('Answer to How do I add teachers?')
  await act(async () => triggers()[1]!.click())
  expect(open()).toEqual([false, true, false])
  await act(async () => triggers()[1]!.click())
  expect(open()).toEqual([false, false, false])
})
