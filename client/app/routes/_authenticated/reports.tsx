import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/reports/reports-page'

export const Route = createFileRoute('/_authenticated/reports')({
  head: routeHead('/reports'),
  component,
})
