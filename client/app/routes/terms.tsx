import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/terms-page'

export const Route = createFileRoute('/terms')({
  head: routeHead('/terms'),
  component,
})
