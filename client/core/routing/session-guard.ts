import type { User } from '@supabase/supabase-js'

/** What the session guard needs from the backend client and the browser. */
export interface SessionSources {
  /** The stored session's user, refreshed first when its token is about to expire; null without a session. */
  storedUser(): Promise<User | null>
  /** Asks the authentication service for the current user; `status` is the HTTP status of a failure. */
  serviceUser(): Promise<{ user: User | null; errorStatus?: number }>
  /** False only when the browser reports itself offline. */
  online(): boolean
}

/** The guard's decision: go to sign-in, or continue with this user. */
export type SessionDecision = { signedIn: false } | { signedIn: true; user: User }

const REVOKED_STATUSES = new Set([401, 403])

/**
 * Decides whether a signed-in page may open. Offline, or when the authentication
 * service cannot answer, the stored session's user is trusted so that work continues
 * without a network; only a refusal of the session (401, 403) sends the user to sign in.
 */
export async function decideSession(sources: SessionSources): Promise<SessionDecision> {
  const stored = await sources.storedUser()
  if (!stored) return { signedIn: false }
  if (!sources.online()) return { signedIn: true, user: stored }
  try {
    const { user, errorStatus } = await sources.serviceUser()
    if (errorStatus !== undefined && REVOKED_STATUSES.has(errorStatus)) return { signedIn: false }
    return { signedIn: true, user: user ?? stored }
  } catch {
    return { signedIn: true, user: stored }
  }
}

/** True unless the environment has a navigator that reports itself offline. */
export function navigatorOnline(): boolean {
  return typeof navigator === 'undefined' || navigator.onLine
}
