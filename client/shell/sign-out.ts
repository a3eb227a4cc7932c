import { useCallback } from 'react'
import { useQueryClient, type QueryClient } from '@tanstack/react-query'
import { useNavigate } from '@tanstack/react-router'
import { backendClient } from '../core/backend/backend-client'

/** Drops every cached read before the session goes, so the next account starts from nothing. */
export async function signOut(queryClient: QueryClient): Promise<void> {
  await queryClient.cancelQueries()
  queryClient.clear()
  await backendClient.auth.signOut()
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
