import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { validateInviteSearch } from '../../core/routing/search-rules'
import { component } from '../../accounts/parent-signup-page'

export const Route = createFileRoute('/parent-signup')({
  head: routeHead('/parent-signup'),
  validateSearch: validateInviteSearch,
  component,
})
