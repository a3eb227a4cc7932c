import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/for-schools-page'

export const Route = createFileRoute('/for-schools')({
  head: routeHead('/for-schools'),
  component,
})
