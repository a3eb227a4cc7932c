import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../../core/routing/route-meta'
import { component } from '../../../../features/academics/classes-page'

export const Route = createFileRoute('/_authenticated/classes/')({
  head: routeHead('/classes/'),
  component,
})
