import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { validateInviteSearch } from '../../core/routing/search-rules'
import { component } from '../../accounts/teacher-signup-page'

export const Route = createFileRoute('/teacher-signup')({
  head: routeHead('/teacher-signup'),
  validateSearch: validateInviteSearch,
  component,
})
