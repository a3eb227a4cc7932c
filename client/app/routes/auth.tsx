import { createFileRoute, stripSearchParams } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { validateAuthSearch } from '../../core/routing/search-rules'
import { component } from '../../accounts/auth-page'

export const Route = createFileRoute('/auth')({
  head: routeHead('/auth'),
  validateSearch: validateAuthSearch,
  // The sign-in form is the default: its address carries no search values.
  search: { middlewares: [stripSearchParams({ mode: 'signin' })] },
  component,
})
