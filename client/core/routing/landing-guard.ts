import { redirect } from '@tanstack/react-router'
import { isDesktop } from '../../data/store/desktop'

/** Inside the desktop shell there is no marketing page: `/` opens the sign-in form. */
export function landingGuard(): void {
  if (isDesktop()) throw redirect({ to: '/auth', replace: true })
}
