import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../../core/routing/route-meta'
import { TeachersPage } from '../../../../features/people/teachers/teachers-page'

export const Route = createFileRoute('/_authenticated/teachers/')({
  head: routeHead('/teachers/'),
  component: TeachersPage,
})
