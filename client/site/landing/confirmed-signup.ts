import { useEffect } from 'react'
import { useNavigate } from '@tanstack/react-router'
import { backendClient } from '../../core/backend/backend-client'

/**
 * True when the page was opened from an e-mail link that signed the visitor in: the
 * authentication service puts the new session in the address's fragment.
 */
export function carriesLinkSession(hash: string): boolean {
  const values = new URLSearchParams(hash.replace(/^#/, ''))
  return values.has('access_token') && values.has('refresh_token')
}

/**
 * A confirmed registration lands on the public home page; it leads the new administrator
 * on into the app (the signed-in layout sends an unfinished school to onboarding).
 */
export function useConfirmedSignupHandoff(): void {
  const navigate = useNavigate()
  useEffect(() => {
    if (!carriesLinkSession(window.location.hash)) return
    let active = true
    // The client library reads the fragment while it starts; the session is ready after that.
    void backendClient.auth.getSession().then(({ data }) => {
      if (active && data.session) void navigate({ to: '/dashboard', replace: true })
    })
    return () => {
      active = false
    }
  }, [navigate])
}
