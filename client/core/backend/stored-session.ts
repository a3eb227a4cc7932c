import type { User } from '@supabase/supabase-js'
import { isDesktop } from '../../data/store/desktop'
import { backendClient } from './backend-client'

/** Where the backend client keeps the session, and the key it uses there. */
export interface SessionStore {
  storage: Pick<Storage, 'getItem'>
  key: string
}

function defaultStore(): SessionStore | null {
  if (typeof window === 'undefined') return null
  const key = (backendClient.auth as unknown as { storageKey?: unknown }).storageKey
  return typeof key === 'string' ? { storage: window.localStorage, key } : null
}

export interface StoredSession {
  user: User
  accessToken: string
  /** Seconds since the epoch at which the access token expires, when stored. */
  expiresAt: number | null
}

/**
 * The session kept in storage, read without the network. Asking the client instead refreshes an
 * expired token first, which offline means retrying for many seconds and then answering "no
 * session" although the stored session is still good for the mirror.
 */
export function readStoredSession(store: SessionStore | null = defaultStore()): StoredSession | null {
  if (!store) return null
  let parsed: unknown
  try {
    parsed = JSON.parse(store.storage.getItem(store.key) ?? 'null')
  } catch {
    return null
  }
  if (typeof parsed !== 'object' || parsed === null) return null
  const session = parsed as {
    access_token?: unknown
    refresh_token?: unknown
    expires_at?: unknown
    user?: { id?: unknown } | null
  }
  if (typeof session.access_token !== 'string' || typeof session.refresh_token !== 'string') return null
  const user = session.user
  if (!user || typeof user.id !== 'string' || !user.id) return null
  return {
    user: user as User,
    accessToken: session.access_token,
    expiresAt: typeof session.expires_at === 'number' ? session.expires_at : null,
  }
}

export function storedSessionUser(store?: SessionStore | null): User | null {
  return readStoredSession(store === undefined ? defaultStore() : store)?.user ?? null
}

/**
 * The signed-in user as far as this device knows. The desktop trusts the stored session so that it
 * opens from its mirror without a network; the backend checks it when it answers again. Browsers
 * ask the client, which refreshes the token when due.
 */
export async function currentSessionUser(): Promise<User | null> {
  if (isDesktop()) {
    const stored = storedSessionUser()
    if (stored) return stored
  }
  const { data } = await backendClient.auth.getSession()
  return data.session?.user ?? null
}
