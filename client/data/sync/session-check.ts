import { isAuthRetryableFetchError } from '@supabase/supabase-js'
import type { SupabaseClient } from '@supabase/supabase-js'
import type { StoredSession } from '../../core/backend/stored-session'
import type { Reach } from './sync-engine'

export interface SessionCheckDeps {
  stored(): StoredSession | null
  auth: Pick<SupabaseClient['auth'], 'getUser' | 'refreshSession'>
  /** Ends the session on this device only; the account's mirror and outbox stay for its next sign-in. */
  signOut(): Promise<void>
}

const REFUSED = new Set([401, 403])

// No reply at all, or a gateway that could not reach the service.
function unreachable(error: unknown): boolean {
  return isAuthRetryableFetchError(error) || (error as { status?: unknown } | null)?.status === 0
}

/**
 * Asks the backend about the stored session before a sync run. The token is sent as stored, so an
 * outage answers at once instead of after the client's refresh retries. A refused token may only
 * have expired while offline; the refresh decides, and a refused refresh ends the session.
 */
export async function checkSession(deps: SessionCheckDeps): Promise<Reach> {
  const stored = deps.stored()
  if (!stored) return 'signed-out'
  const { error } = await deps.auth.getUser(stored.accessToken)
  if (!error) return 'online'
  if (unreachable(error)) return 'offline'
  // Any other failure (a server error) leaves the session alone; the push and pull report it.
  if (!REFUSED.has(error.status ?? -1)) return 'online'
  const refreshed = await deps.auth.refreshSession()
  if (!refreshed.error) return 'online'
  if (unreachable(refreshed.error)) return 'offline'
  await deps.signOut()
  return 'signed-out'
}
