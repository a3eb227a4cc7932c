import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../../core/routing/route-meta'
import { component } from '../../../../features/people/student-profile-page'

export const Route = createFileRoute('/_authenticated/students/$studentId')({
  head: routeHead('/students/$studentId'),
  component,
})
