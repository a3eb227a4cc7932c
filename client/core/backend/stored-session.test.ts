import { describe, expect, it } from 'vitest'
import { readStoredSession } from './stored-session'

const store = (value: string | null) => ({ storage: { getItem: () => value }, key: 'sb-test-auth-token' })
const SESSION = { access_token: 'a', refresh_token: 'r', expires_at: 100, user: { id: 'u-1' } }

describe('stored session', () => {
  it('reads the stored session without the network, expired or not', () => {
    expect(readStoredSession(store(JSON.stringify(SESSION)))).toEqual({
      user: { id: 'u-1' },
      accessToken: 'a',
      expiresAt: 100,
    })
  })

  it.each([
    ['nothing stored', null],
    ['text that is not JSON', '{not json'],
    ['no refresh token', JSON.stringify({ ...SESSION, refresh_token: undefined })],
    ['no user', JSON.stringify({ ...SESSION, user: null })],
    ['a user without an id', JSON.stringify({ ...SESSION, user: { id: '' } })],
  ])('gives none for %s', (_name, value) => {
    expect(readStoredSession(store(value))).toBeNull()
  })
})
