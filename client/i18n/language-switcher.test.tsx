// @vitest-environment happy-dom
import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { afterAll, beforeAll, expect, it } from 'vitest'
import { i18n, i18nReady } from './i18n'
import { LanguageSwitcher } from './language-switcher'
import { LANGUAGE_STORAGE_KEY } from './stored-language'

Object.assign(globalThis, { IS_REACT_ACT_ENVIRONMENT: true })

const host = document.createElement('div')
const root = createRoot(host)

beforeAll(async () => {
  await i18nReady
  await i18n.changeLanguage('en')
  await act(async () => root.render(<LanguageSwitcher className="ml-auto" />))
})

afterAll(async () => {
  await act(async () => root.unmount())
  await i18n.changeLanguage('en')
  localStorage.clear()
})

const buttons = () => [...host.querySelectorAll('button')]
const pressed = () => buttons().map((button) => `${button.textContent}:${button.getAttribute('aria-pressed')}`)

it('is a named group of EN then FR with the language in use pressed', () => {
  const group = host.querySelector('[role=group]')!
  expect(group.getAttribute('aria-label')).toBe('Language')
  expect(group.className).toContain('ml-auto')
  expect(pressed()).toEqual(['EN:true', 'FR:false'])
})

it('switches and stores the language on a click, also on the active button', async () => {
  await act(async () => buttons()[1]!.click())
  expect(pressed()).toEqual(['EN:false', 'FR:true'])
  expect(host.querySelector('[role=group]')!.getAttribute('aria-label')).toBe('Langue')
  localStorage.removeItem(LANGUAGE_STORAGE_KEY)
  await act(async () => buttons()[1]!.click())
  expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe('fr')
  expect(pressed()).toEqual(['EN:false', 'FR:true'])
})
