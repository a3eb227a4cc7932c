import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/reports/verify-code-page'

export const Route = createFileRoute('/verify/$code')({
  head: routeHead('/verify/$code'),
  component,
})
