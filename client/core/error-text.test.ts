import { AuthApiError, AuthRetryableFetchError } from '@supabase/supabase-js'
import { describe, expect, it } from 'vitest'
import { BackendCallError } from '../data/record-calls'
import { isUnreachableError } from './error-text'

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
