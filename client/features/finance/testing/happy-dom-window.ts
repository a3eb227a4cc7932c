// A happy-dom window as the page for tests that also need Node's SQLite (the browser-like
// test environment cannot load it). Import first: React DOM decides at load time what the page offers.
import { Window } from 'happy-dom'

export const page = new Window({ url: 'http://localhost/' })

// Every name the window has and Node lacks (the DOM classes, frame timers, storage, ...).
const names = new Set<string>(['window', 'document', 'navigator', 'location', 'history', 'localStorage'])
for (let proto: object | null = page; proto && proto !== Object.prototype; proto = Object.getPrototypeOf(proto))
  for (const name of Object.getOwnPropertyNames(proto)) if (!(name in globalThis)) names.add(name)
for (const name of names) {
  const value = (page as unknown as Record<string, unknown>)[name]
  const bound = typeof value === 'function' && !/^[A-Z]/.test(name) ? value.bind(page) : value
  Object.defineProperty(globalThis, name, { value: bound, configurable: true, writable: true })
}
;(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true

/** An event of the window's own kind, typed as the DOM's (Node has an `Event` class of its own). */
export function pageEvent(type: string, init: EventInit = { bubbles: true, cancelable: true }): Event {
  return (type.startsWith('focus') ? new page.FocusEvent(type, init) : new page.Event(type, init)) as unknown as Event
}
