import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/security-page'

export const Route = createFileRoute('/security')({
  head: routeHead('/security'),
  component,
})
