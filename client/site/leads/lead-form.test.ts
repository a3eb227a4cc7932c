import { describe, expect, it } from 'vitest'
import { contactSubmission } from '../contact/contact-message'
import { i18n } from '../../i18n/i18n'
import {
  demoSubmission,
  failureText,
  isAccepted,
  isLeadEmail,
  leadFormReducer,
  newsletterSubmission,
  type LeadFormEvent,
  type LeadFormState,
} from './lead-form'

const home = { sourcePath: '/', resolvedLanguage: 'en' }

describe('e-mail rule', () => {
  it.each([
    ['head@school.org', true],
    ['  head@school.org  ', true],
    ['a@b.c', true],
    ['head@school', false],
    ['head @school.org', false],
    ['head@sch ool.org', false],
    ['head@.org', false],
    ['@school.org', false],
    ['head@school.', false],
    ['', false],
    ['Mail me: head@school.org', false],
  ])('%j → %s', (text, valid) => {
    expect(isLeadEmail(text)).toBe(valid)
  })
})

describe('demo request payload', () => {
  const fields = { name: '  Amina Njoya ', email: '  head@school.org ', school: '   ', phone: '', company: '' }

  it('trims, sends null for empty optional fields and always sends all three keys', () => {
    expect(demoSubmission(fields, home)).toEqual({
      kind: 'demo',
      email: 'head@school.org',
      fullName: 'Amina Njoya',
      schoolName: null,
      phone: null,
      sourcePath: '/',
      locale: 'en',
      company: '',
    })
  })

  it('keeps the trap field as typed and falls back to "en" without a language', () => {
    const sent = demoSubmission(
      { ...fields, school: ' Riverdale ', phone: '+237 6', company: ' Acme ' },
      {
        sourcePath: null,
        resolvedLanguage: undefined,
      },
    )
    expect(sent).toMatchObject({
      schoolName: 'Riverdale',
      phone: '+237 6',
      company: ' Acme ',
      locale: 'en',
      sourcePath: null,
    })
  })

  it.each([
    ['a blank name', { name: '   ' }],
    ['an address without a dot', { email: 'head@school' }],
    ['an address with a space inside', { email: 'head @school.org' }],
  ])('sends nothing for %s', (_case, change) => {
    expect(demoSubmission({ ...fields, ...change }, home)).toBeNull()
  })
})

describe('newsletter payload', () => {
  it('has no name, school or phone keys at all, and carries the page and language', () => {
    const sent = newsletterSubmission(
      { email: ' news@school.org ', company: '' },
      { sourcePath: '/cookies', resolvedLanguage: 'fr' },
    )
    expect(sent).toEqual({
      kind: 'newsletter',
      email: 'news@school.org',
      sourcePath: '/cookies',
      locale: 'fr',
      company: '',
    })
    expect(sent).not.toHaveProperty('fullName')
    expect(sent).not.toHaveProperty('schoolName')
    expect(sent).not.toHaveProperty('phone')
  })

  it('refuses a bad address', () => {
    expect(newsletterSubmission({ email: 'news@school', company: '' }, home)).toBeNull()
  })
})

describe('contact message payload', () => {
  const fields = { name: ' Jane ', school: '', email: ' jane@school.org ', phone: ' ', message: '  Hello  ' }

  it('trims, nulls the empty optional fields and needs a name, an address and a message', () => {
    expect(contactSubmission(fields, { sourcePath: '/contact', resolvedLanguage: 'fr' })).toEqual({
      name: 'Jane',
      school: null,
      email: 'jane@school.org',
      phone: null,
      message: 'Hello',
      sourcePath: '/contact',
      locale: 'fr',
    })
    expect(contactSubmission({ ...fields, message: '   ' }, home)).toBeNull()
    expect(contactSubmission({ ...fields, name: '' }, home)).toBeNull()
    expect(contactSubmission({ ...fields, email: 'jane@school' }, home)).toBeNull()
  })
})

describe('reply and failure', () => {
  it.each([
    [{ ok: true }, true],
    [{ ok: false }, false],
    [{ ok: 'true' }, false],
    ['<!DOCTYPE html><html></html>', false],
    [null, false],
    [undefined, false],
  ])('reply %j accepted: %s', (reply, accepted) => {
    expect(isAccepted(reply)).toBe(accepted)
  })

  it("shows a server's or the shell's message, and the form's own text for a lost connection", () => {
    expect(failureText(new Error('Too many attempts, try again in a minute'), 'fallback')).toBe(
      'Too many attempts, try again in a minute',
    )
    expect(failureText(new TypeError('Failed to fetch'), 'fallback')).toBe('fallback')
    expect(failureText('nope', 'fallback')).toBe('fallback')
    expect(failureText(new Error('  '), 'fallback')).toBe('fallback')
    expect(failureText(new Error('TypeError: Load failed'), 'fallback')).toBe('fallback')
    expect(failureText(new Error('SQLITE_BUSY: database is locked'), 'fallback')).toBe('fallback')
  })

  it('says the backend’s guess limit in the interface language', async () => {
    await i18n.changeLanguage('fr')
    try {
      expect(failureText(new Error('Too many attempts, try again in a minute'), 'repli')).toBe(
        'Trop de tentatives, réessayez dans une minute',
      )
    } finally {
      await i18n.changeLanguage('en')
    }
  })
})

describe('form state machine', () => {
  const run = (events: LeadFormEvent[], start: LeadFormState = { status: 'idle' }) =>
    events.reduce(leadFormReducer, start)

  it.each<[string, LeadFormEvent[], LeadFormState]>([
    ['a submission saves', [{ type: 'submit' }], { status: 'saving' }],
    ['an accepted reply is done', [{ type: 'submit' }, { type: 'accepted' }], { status: 'done' }],
    [
      'a refusal shows the error',
      [{ type: 'submit' }, { type: 'refused', message: null }],
      { status: 'error', message: null },
    ],
    ['invalid input shows the error', [{ type: 'invalid' }], { status: 'error', message: null }],
    ['a keystroke clears the error', [{ type: 'invalid' }, { type: 'edit' }], { status: 'idle' }],
    ['a keystroke while saving changes nothing', [{ type: 'submit' }, { type: 'edit' }], { status: 'saving' }],
    [
      'done stays done',
      [{ type: 'submit' }, { type: 'accepted' }, { type: 'submit' }, { type: 'edit' }],
      { status: 'done' },
    ],
    [
      'reset makes a done form usable again',
      [{ type: 'submit' }, { type: 'accepted' }, { type: 'reset' }],
      { status: 'idle' },
    ],
    ['a late reply without a submission is ignored', [{ type: 'accepted' }], { status: 'idle' }],
  ])('%s', (_case, events, expected) => {
    expect(run(events)).toEqual(expected)
  })
})
