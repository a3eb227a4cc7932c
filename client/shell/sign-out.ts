import { useCallback } from 'react'
import { useQueryClient, type QueryClient } from '@tanstack/react-query'
import { useNavigate } from '@tanstack/react-router'
import { backendClient } from '../core/backend/backend-client'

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
    try {
      await signOut(queryClient)
    } finally {
      await navigate({ to: '/auth', replace: true })
    }
  }, [queryClient, navigate])
}
