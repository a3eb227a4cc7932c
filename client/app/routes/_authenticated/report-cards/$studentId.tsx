import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../../core/routing/route-meta'
import { validateTermSearch } from '../../../../core/routing/search-rules'
import { component } from '../../../../features/reports/report-card-page'

export const Route = createFileRoute('/_authenticated/report-cards/$studentId')({
  head: routeHead('/report-cards/$studentId'),
  validateSearch: validateTermSearch,
  component,
})
