import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/communication/leads-page'

export const Route = createFileRoute('/_authenticated/leads')({
  head: routeHead('/leads'),
  component,
})
