import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../../core/routing/route-meta'
import { component } from '../../../../features/academics/class-detail-page'

export const Route = createFileRoute('/_authenticated/classes/$classId')({
  head: routeHead('/classes/$classId'),
  component,
})
