import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/communication/audit-log-page'

export const Route = createFileRoute('/_authenticated/audit-log')({
  head: routeHead('/audit-log'),
  component,
})
