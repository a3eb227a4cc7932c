import { Navigate, Outlet, useRouterState } from '@tanstack/react-router'
import { useRole } from '../data/hooks/profile'
import { PageSkeleton } from '../ui/skeletons'
import { isPathAllowed } from './navigation'
import { useIsPlatformStaff } from './platform-staff'

/** Keeps each role inside its own paths; an account without a role gets no page at all. */
export function RoleGuard() {
  const { role, isLoading } = useRole()
  const platformStaff = useIsPlatformStaff()
  const pathname = useRouterState({ select: (state) => state.location.pathname })
  if (isLoading) return <PageSkeleton withStats />
  if (!role) return null
  if (!isPathAllowed(role, pathname, { platformStaff })) return <Navigate to="/dashboard" replace />
  return <Outlet />
}
