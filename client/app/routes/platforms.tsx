import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/platforms-page'

export const Route = createFileRoute('/platforms')({
  head: routeHead('/platforms'),
  component,
})
