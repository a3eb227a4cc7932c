import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../routing/route-meta'
import { validateInviteSearch } from '../routing/search-rules'
import { component } from '../../accounts/parent-signup-page'

export const Route = createFileRoute('/parent-signup')({
  head: routeHead('/parent-signup'),
  validateSearch: validateInviteSearch,
  component,
})
