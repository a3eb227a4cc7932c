import { useCallback } from 'react'
import { useQueryClient, type QueryClient } from '@tanstack/react-query'
import { useNavigate } from '@tanstack/react-router'
import { backendClient } from '../core/backend/backend-client'
import { isDesktop } from '../data/store/desktop'
import { loadInNewProcess } from '../native/webview'

/** Drops every cached read before the session goes, so the next account starts from nothing. */
export async function signOut(queryClient: QueryClient): Promise<void> {
  await queryClient.cancelQueries()
  queryClient.clear()
  const { error } = await backendClient.auth.signOut()
  // Offline the sign-out everywhere cannot reach the service and keeps the session; this device
  // must still sign out, or the stored session would open the app again.
  if (error) await backendClient.auth.signOut({ scope: 'local' })
}

export function useSignOut(): () => Promise<void> {
  const queryClient = useQueryClient()
  const navigate = useNavigate()
  return useCallback(async () => {
    const toSignIn = async () => {
      // The desktop app opens the sign-in page in a new web process: nothing the last account's
      // pages read stays in the memory of a shared computer, and each account's pages start from
      // an empty process whatever the engine kept of the last one's.
      if (isDesktop()) {
        try {
          return await loadInNewProcess('/auth')
        } catch {
          // Refused: the sign-in page opens in this process, as in a browser.
        }
      }
      await navigate({ to: '/auth', replace: true })
    }
    try {
      await signOut(queryClient)
    } finally {
      await toSignIn()
    }
  }, [queryClient, navigate])
}
