import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/finance/outstanding-fees-page'

export const Route = createFileRoute('/_authenticated/fees')({
  head: routeHead('/fees'),
  component,
})
