import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../../core/routing/route-meta'
import { component } from '../../../../features/reports/id-card-page'

export const Route = createFileRoute('/_authenticated/id-cards/$studentId')({
  head: routeHead('/id-cards/$studentId'),
  component,
})
