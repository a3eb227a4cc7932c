import type { AuthChangeEvent } from '@supabase/supabase-js'

export interface AuthEventEffects {
  /** Re-run every active route's guard and loading. */
  invalidateRoutes: boolean
  /** Mark every cached query stale and refetch those in use. */
  invalidateQueries: boolean
}

const NONE: AuthEventEffects = { invalidateRoutes: false, invalidateQueries: false }

/** What the page does after an authentication event; token refreshes and the initial report change nothing. */
export function authEventEffects(event: AuthChangeEvent): AuthEventEffects {
  switch (event) {
    case 'SIGNED_IN':
    case 'USER_UPDATED':
      return { invalidateRoutes: true, invalidateQueries: true }
    case 'SIGNED_OUT':
      return { invalidateRoutes: true, invalidateQueries: false }
    default:
      return NONE
  }
}
