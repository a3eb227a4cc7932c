import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/about-page'

export const Route = createFileRoute('/about')({
  head: routeHead('/about'),
  component,
})
