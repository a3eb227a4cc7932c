import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/reports/honour-roll-page'

export const Route = createFileRoute('/_authenticated/honour-roll')({
  head: routeHead('/honour-roll'),
  component,
})
