import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/cookies-page'

export const Route = createFileRoute('/cookies')({
  head: routeHead('/cookies'),
  component,
})
