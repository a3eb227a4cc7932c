import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/privacy-page'

export const Route = createFileRoute('/privacy')({
  head: routeHead('/privacy'),
  component,
})
