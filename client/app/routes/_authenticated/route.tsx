import { createFileRoute, redirect } from '@tanstack/react-router'
import type { User } from '@supabase/supabase-js'
import { backendSessionSources } from '../../../core/routing/backend-session'
import { decideSession } from '../../../core/routing/session-guard'
import type { RootRouteContext } from '../../../core/routing/route-context'
import { component } from '../../../shell/app-shell'

export interface AuthenticatedRouteContext extends RootRouteContext {
  /** The backend user that the guard confirmed (or the stored session's user when offline). */
  user: User
}

export const Route = createFileRoute('/_authenticated')({
  beforeLoad: async (): Promise<Pick<AuthenticatedRouteContext, 'user'>> => {
    const decision = await decideSession(backendSessionSources)
    if (!decision.signedIn) throw redirect({ to: '/auth', replace: true })
    return { user: decision.user }
  },
  component,
})
