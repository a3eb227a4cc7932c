import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../routing/route-meta'
import { validateAuthSearch } from '../routing/search-rules'
import { component } from '../../accounts/auth-page'

export const Route = createFileRoute('/auth')({
  head: routeHead('/auth'),
  validateSearch: validateAuthSearch,
  component,
})
