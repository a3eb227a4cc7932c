// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { consentCookie, parseConsent, readConsent, writeConsent } from './consent-cookie'
import { pageViewRecord } from './page-view'

describe('consent cookie', () => {
  it.each([
    ['', null],
    ['talvo_consent=all', 'all'],
    ['talvo_consent=essential', 'essential'],
    ['theme=dark; talvo_consent=all', 'all'],
    ['theme=dark;talvo_consent=essential; lang=fr', 'essential'],
    ['my_talvo_consent=all', null],
    ['xtalvo_consent=all; other=1', null],
    ['talvo_consent=none', null],
    ['talvo_consent=ALL', null],
    ['talvo_consent=allx', null],
    ['talvo_consent=', null],
  ])('%j reads as %j', (cookies, expected) => {
    expect(parseConsent(cookies)).toBe(expected)
  })

  it('is written for a year on every path, lax, without Secure or domain', () => {
    expect(consentCookie('essential')).toBe('talvo_consent=essential;path=/;max-age=31536000;samesite=lax')
  })

  afterEach(() => {
    document.cookie = 'talvo_consent=;path=/;max-age=0'
  })

  it('round-trips through the document', () => {
    expect(readConsent()).toBeNull()
    writeConsent('all')
    expect(readConsent()).toBe('all')
    writeConsent('essential')
    expect(readConsent()).toBe('essential')
  })
})

describe('page-view record', () => {
  it('sends null for an empty referrer and English when no language is resolved', () => {
    expect(pageViewRecord('/features', '', undefined)).toEqual({ path: '/features', referrer: null, locale: 'en' })
  })

  it('keeps the referrer and the language in use', () => {
    expect(pageViewRecord('/about', 'https://example.org/', 'fr')).toEqual({
      path: '/about',
      referrer: 'https://example.org/',
      locale: 'fr',
    })
  })
})
