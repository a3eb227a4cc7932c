import { AuthApiError, AuthRetryableFetchError } from '@supabase/supabase-js'
import { describe, expect, it, vi } from 'vitest'
import type { StoredSession } from '../../core/backend/stored-session'
import { checkSession } from './session-check'

const STORED = { user: { id: 'u-1' }, accessToken: 'stored-token', expiresAt: 1 } as StoredSession
const offline = () => new AuthRetryableFetchError('Load failed', 0)
const refused = (status: number) => new AuthApiError('invalid JWT', status, 'bad_jwt')

type Reply = { error: Error | null }

function deps(user: Reply, refresh: Reply = { error: null }, stored: StoredSession | null = STORED) {
  const signOut = vi.fn(async () => {})
  const getUser = vi.fn(async () => ({ data: { user: null }, ...user }))
  const refreshSession = vi.fn(async () => ({ data: { user: null, session: null }, ...refresh }))
  return {
    signOut,
    getUser,
    refreshSession,
    check: () =>
      checkSession({
        stored: () => stored,
        auth: { getUser, refreshSession } as never,
        signOut,
      }),
  }
}

describe('session check before a sync run', () => {
  it.each([
    ['the token is accepted', { error: null }, undefined, 'online', false],
    ['the backend cannot be reached', { error: offline() }, undefined, 'offline', false],
    ['a server error (the session is not judged)', { error: refused(500) }, undefined, 'online', false],
    ['an expired token is refreshed', { error: refused(403) }, { error: null }, 'online', false],
    ['the backend goes away during the refresh', { error: refused(401) }, { error: offline() }, 'offline', false],
    [
      'the refresh is refused: this device signs out',
      { error: refused(403) },
      { error: refused(400) },
      'signed-out',
      true,
    ],
  ] as const)('%s', async (_name, user, refresh, reach, signedOut) => {
    const d = deps(user, refresh)
    expect(await d.check()).toBe(reach)
    expect(d.signOut).toHaveBeenCalledTimes(signedOut ? 1 : 0)
  })

  it('sends the stored token as it is, so an outage answers without the client refreshing first', async () => {
    const d = deps({ error: offline() })
    await d.check()
    expect(d.getUser).toHaveBeenCalledWith('stored-token')
    expect(d.refreshSession).not.toHaveBeenCalled()
  })

  it('without a stored session asks nothing', async () => {
    const d = deps({ error: null }, undefined, null)
    expect(await d.check()).toBe('signed-out')
    expect(d.getUser).not.toHaveBeenCalled()
  })
})
