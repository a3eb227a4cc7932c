import type { User } from '@supabase/supabase-js'
import { describe, expect, it, vi } from 'vitest'
import { decideSession, type SessionSources } from './session-guard'

const storedUser = { id: 'u-1', email: 'stored@school.test' } as User
const freshUser = { id: 'u-1', email: 'fresh@school.test' } as User

function sources(overrides: Partial<SessionSources>): SessionSources & { serviceUser: ReturnType<typeof vi.fn> } {
  return {
    storedUser: async () => storedUser,
    online: () => true,
    ...overrides,
    serviceUser: vi.fn(overrides.serviceUser ?? (async () => ({ user: freshUser }))),
  }
}

describe('session guard', () => {
  it('sends a visitor without a stored session to sign in without asking the service', async () => {
    const s = sources({ storedUser: async () => null })
    expect(await decideSession(s)).toEqual({ signedIn: false })
    expect(s.serviceUser).not.toHaveBeenCalled()
  })

  it('online, takes the user the service confirms', async () => {
    expect(await decideSession(sources({}))).toEqual({ signedIn: true, user: freshUser })
  })

  it.each([401, 403])('online, a %i answer sends the user to sign in', async (status) => {
    const s = sources({ serviceUser: async () => ({ user: null, errorStatus: status }) })
    expect(await decideSession(s)).toEqual({ signedIn: false })
  })

  it.each([
    ['a server error', async () => ({ user: null, errorStatus: 500 })],
    ['no answer (network failure)', async () => ({ user: null, errorStatus: 0 })],
    ['a success without a user', async () => ({ user: null })],
    ['a thrown exception', async () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('online, %s keeps the stored user', async (_name, serviceUser) => {
    expect(await decideSession(sources({ serviceUser }))).toEqual({ signedIn: true, user: storedUser })
  })

  it('offline, opens with the stored user and asks nothing', async () => {
    const s = sources({ online: () => false })
    expect(await decideSession(s)).toEqual({ signedIn: true, user: storedUser })
    expect(s.serviceUser).not.toHaveBeenCalled()
  })
})
