import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../routing/route-meta'
import { component } from '../../../features/people/duplicate-students-page'

export const Route = createFileRoute('/_authenticated/duplicate-students')({
  head: routeHead('/duplicate-students'),
  component,
})
