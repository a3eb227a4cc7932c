import { AuthApiError, AuthRetryableFetchError } from '@supabase/supabase-js'
import { afterEach, describe, expect, it } from 'vitest'
import { BackendCallError } from '../data/sync/record-calls'
import { i18n } from '../i18n/i18n'
import { errorText, isUnreachableError } from './error-text'

const UNREACHABLE = 'Cannot reach the server. Check the connection and try again.'
const GENERIC = 'Something went wrong. Please try again.'

describe('errorText', () => {
  afterEach(() => void i18n.changeLanguage('en'))

  it.each([
    ['a fetch that got no reply', new TypeError('Failed to fetch'), UNREACHABLE],
    ['supabase-js wrapping it', { message: 'TypeError: Failed to fetch', code: '' }, UNREACHABLE],
    ['Firefox', new TypeError('NetworkError when attempting to fetch resource.'), UNREACHABLE],
    ['Safari and WebKit', new TypeError('Load failed'), UNREACHABLE],
    ['a push that got no reply', Object.assign(new Error('whatever'), { noReply: true }), UNREACHABLE],
    [
      'a unique key',
      new Error('duplicate key value violates unique constraint "student_fees_student_id_fee_item_id_term_id_key"'),
      'This record already exists.',
    ],
    [
      'a delete still referenced',
      { code: '23503', message: 'update or delete on table "terms" violates foreign key constraint on table "marks"' },
      'Other records still use this one, so it cannot be removed.',
    ],
    [
      'a missing parent',
      { code: '23503', message: 'insert or update on table "payments" violates foreign key constraint' },
      'This refers to a record that no longer exists. Refresh and try again.',
    ],
    [
      'row-level security',
      { code: '42501', message: 'new row violates row-level security policy for table "invoices"' },
      'You are not allowed to do this.',
    ],
    ['a check constraint', new Error('new row for relation "payments" violates check constraint'), GENERIC],
    ['a program fault', new TypeError("Cannot read properties of undefined (reading 'id')"), GENERIC],
    ['an empty failure', new Error(''), GENERIC],
    ['nothing at all', undefined, GENERIC],
    ['the system’s own refusal', new Error('This term holds 12 marks; move or remove them first.'), null],
  ])('%s', (_case, error, expected) => {
    const own = error instanceof Error ? error.message : ''
    expect(errorText(error)).toBe(expected ?? own)
  })

  it('uses the caller’s fallback for an unknown failure, never for one it can name', () => {
    expect(errorText(new Error('SQLITE_BUSY: database is locked'), 'Could not save the payment')).toBe(
      'Could not save the payment',
    )
    expect(errorText(new TypeError('Failed to fetch'), 'Could not save the payment')).toBe(UNREACHABLE)
  })

  it('speaks the interface language, the backend’s guess limit included', async () => {
    await i18n.changeLanguage('fr')
    expect(errorText(new TypeError('Failed to fetch'))).toBe(
      'Impossible de joindre le serveur. Vérifiez la connexion et réessayez.',
    )
    expect(errorText(new Error('Too many attempts, try again in a minute'), 'repli')).toBe(
      'Trop de tentatives, réessayez dans une minute',
    )
  })
})

describe('isUnreachableError', () => {
  it.each([
    ['a fetch that got no reply in WebKit', new TypeError('Load failed'), true],
    ['a fetch that got no reply in Chromium', new TypeError('Failed to fetch'), true],
    ['the backend client wrapping it', new Error('TypeError: Load failed'), true],
    ['a table read with status 0', { message: 'TypeError: fetch failed', status: 0 }, true],
    ['the authentication client', new AuthRetryableFetchError('Load failed', 0), true],
    ['a wrapped cause', new Error('Sync failed on schools', { cause: new TypeError('Failed to fetch') }), true],
    ['a sync call without a reply', new BackendCallError('Sync failed', true), true],
    ['a sync call the backend refused', new BackendCallError('duplicate key', false), false],
    ['a refusal', new AuthApiError('Invalid login credentials', 400, 'invalid_credentials'), false],
    ['a policy error', new Error('permission denied for table messages'), false],
    ['nothing', null, false],
  ])('%s: %s', (_name, error, expected) => {
    expect(isUnreachableError(error)).toBe(expected)
  })
})
