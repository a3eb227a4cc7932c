import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/finance/finance-page'

export const Route = createFileRoute('/_authenticated/finance')({
  head: routeHead('/finance'),
  component,
})
