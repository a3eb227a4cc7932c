import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../routing/route-meta'
import { component } from '../../../../features/people/teachers-page'

export const Route = createFileRoute('/_authenticated/teachers/')({
  head: routeHead('/teachers/'),
  component,
})
