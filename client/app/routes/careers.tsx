import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/careers-page'

export const Route = createFileRoute('/careers')({
  head: routeHead('/careers'),
  component,
})
