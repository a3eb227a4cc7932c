import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/assessment/attendance-page'

export const Route = createFileRoute('/_authenticated/attendance')({
  head: routeHead('/attendance'),
  component,
})
