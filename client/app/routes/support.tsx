import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/support-page'

export const Route = createFileRoute('/support')({
  head: routeHead('/support'),
  component,
})
