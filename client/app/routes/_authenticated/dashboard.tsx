import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../shell/dashboard-page'

export const Route = createFileRoute('/_authenticated/dashboard')({
  head: routeHead('/dashboard'),
  component,
})
