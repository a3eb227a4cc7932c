import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../routing/route-meta'
import { validateInviteSearch } from '../routing/search-rules'
import { component } from '../../accounts/teacher-signup-page'

export const Route = createFileRoute('/teacher-signup')({
  head: routeHead('/teacher-signup'),
  validateSearch: validateInviteSearch,
  component,
})
