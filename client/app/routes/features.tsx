import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/features-page'

export const Route = createFileRoute('/features')({
  head: routeHead('/features'),
  component,
})
