// @vitest-environment happy-dom
import { renderToStaticMarkup } from 'react-dom/server'
import { afterEach, describe, expect, it } from 'vitest'
import { Button } from './button'
import { TextField } from './form-field'
import { PageHeader } from './page-header'
import { StepIndicator } from './step-indicator'
import { TableSkeleton } from './skeletons'
import { restoreBodyPointerEvents } from './body-pointer-events'

const html = (element: React.ReactElement) => {
  const host = document.createElement('div')
  host.innerHTML = renderToStaticMarkup(element)
  return host
}

describe('UI kit', () => {
  it('Button asChild renders the link itself with the button look, a caller class winning', () => {
    const host = html(
      <Button asChild variant="outline" className="h-12">
        <a href="/students">Students</a>
      </Button>,
    )
    const link = host.firstElementChild as HTMLElement
    expect(link.tagName).toBe('A')
    expect(host.querySelector('button')).toBeNull()
    expect(link.className).toContain('border-input')
    expect(link.className).toContain('h-12')
    expect(link.className).not.toContain('h-9')
  })

  it('TableSkeleton defaults to 6 rows of 5 bars, the first at most 40% wide', () => {
    const rows = html(<TableSkeleton />).querySelectorAll('[data-skeleton-row]')
    expect(rows).toHaveLength(6)
    for (const row of rows) {
      expect(row.children).toHaveLength(5)
      expect(row.children[0]!.className).toContain('max-w-[40%]')
    }
  })

  it.each([
    [0, { done: 0, current: 1, shown: '1' }],
    [2, { done: 2, current: 1, shown: '3' }],
    [6, { done: 6, current: 0, shown: null }],
  ])('StepIndicator with six steps at %i', (current, expected) => {
    const steps = ['Identity', 'Contact', 'Leadership', 'Branding', 'Academics', 'Documents'].map((label) => ({
      label,
    }))
    const host = html(<StepIndicator steps={steps} current={current} />)
    const state = (name: string) => host.querySelectorAll(`[data-step-state="${name}"]`)
    expect(state('done')).toHaveLength(expected.done)
    expect(host.querySelectorAll('svg')).toHaveLength(expected.done)
    expect(state('current')).toHaveLength(expected.current)
    expect(state('current')[0]?.textContent ?? null).toBe(expected.shown)
  })

  it.each([
    ['with a broken rule', 'Weight must be above 0', 'true', 'w-error'],
    ['without one', null, null, null],
  ])('TextField %s ties its message to the input', (_case, error, invalid, describedBy) => {
    const host = html(<TextField id="w" label="Weight" value="0" onChange={() => {}} error={error} />)
    const input = host.querySelector('input')!
    expect(host.querySelector('label')?.getAttribute('for')).toBe('w')
    expect(input.getAttribute('aria-invalid')).toBe(invalid)
    expect(input.getAttribute('aria-describedby')).toBe(describedBy)
    expect(host.querySelector('[role="alert"]')?.id ?? null).toBe(describedBy)
    expect(host.querySelector('[role="alert"]')?.textContent ?? null).toBe(error)
  })

  it('PageHeader without description or action renders the title alone', () => {
    const host = html(<PageHeader title="Students" />)
    expect(host.querySelector('h1')?.textContent).toBe('Students')
    expect(host.textContent).toBe('Students')
    expect(host.querySelectorAll('p')).toHaveLength(0)
  })
})

describe('restoreBodyPointerEvents', () => {
  afterEach(() => {
    document.body.innerHTML = ''
    document.body.style.pointerEvents = ''
  })

  it('clears a stuck pointer-events style once no dialog is open', () => {
    document.body.style.pointerEvents = 'none'
    document.body.innerHTML = '<div role="dialog" data-state="closed"></div>'
    restoreBodyPointerEvents()
    expect(document.body.style.pointerEvents).toBe('')
  })

  it.each(['dialog', 'alertdialog'])('leaves the style alone while an %s is open', (role) => {
    document.body.style.pointerEvents = 'none'
    document.body.innerHTML = `<div role="${role}" data-state="open"></div>`
    restoreBodyPointerEvents()
    expect(document.body.style.pointerEvents).toBe('none')
  })
})
