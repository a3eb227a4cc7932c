import { useEffect } from 'react'
import { ClientOnly, Outlet, rootRouteId, ScriptOnce, useRouteContext, useRouter } from '@tanstack/react-router'
import { getScrollRestorationScriptForRouter } from '@tanstack/router-core/scroll-restoration-script'
import { QueryClientProvider } from '@tanstack/react-query'
import { Toaster } from '../../ui/toaster'
import { backendClient } from '../backend/backend-client'
import { CookieConsent } from '../consent/cookie-consent'
import { authEventEffects } from './auth-events'
import { markDocumentLanguage } from './language-step'

/**
 * The router's inline scroll restoration, in the pre-rendered document only (it removes itself
 * before hydration). The router would render it beside the page, which is rendered on the client alone.
 */
function ScrollRestorationScript() {
  const script = getScrollRestorationScriptForRouter(useRouter())
  return script ? <ScriptOnce>{script}</ScriptOnce> : null
}

/** Providers and page-wide listeners around every page, public and signed-in. */
export function RootComponent() {
  const router = useRouter()
  const { queryClient } = useRouteContext({ from: rootRouteId })

  useEffect(markDocumentLanguage, [])

  useEffect(() => {
    // Sign-in and sign-out (here or in another window of the site) re-run the guards;
    // a new or changed user also makes every cached read stale.
    const { data } = backendClient.auth.onAuthStateChange((event) => {
      const effects = authEventEffects(event)
      if (effects.invalidateRoutes) void router.invalidate()
      if (effects.invalidateQueries) void queryClient.invalidateQueries()
    })
    return () => data.subscription.unsubscribe()
  }, [router, queryClient])

  return (
    <QueryClientProvider client={queryClient}>
      <ScrollRestorationScript />
      {/* The pre-rendered document holds no page; a page whose code is already loaded at
          start-up would otherwise render during hydration and not match it. */}
      <ClientOnly>
        <Outlet />
      </ClientOnly>
      <CookieConsent />
      <Toaster />
    </QueryClientProvider>
  )
}
