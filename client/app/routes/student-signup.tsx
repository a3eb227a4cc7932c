import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { validateInviteSearch } from '../../core/routing/search-rules'
import { component } from '../../accounts/student-signup-page'

export const Route = createFileRoute('/student-signup')({
  head: routeHead('/student-signup'),
  validateSearch: validateInviteSearch,
  component,
})
