import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../../core/routing/route-meta'
import { StudentsPage } from '../../../../features/people/students/students-page'

export const Route = createFileRoute('/_authenticated/students/')({
  head: routeHead('/students/'),
  component: StudentsPage,
})
