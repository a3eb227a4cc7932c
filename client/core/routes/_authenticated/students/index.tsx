import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../routing/route-meta'
import { component } from '../../../../features/people/students-page'

export const Route = createFileRoute('/_authenticated/students/')({
  head: routeHead('/students/'),
  component,
})
