import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/assessment/gradebook-page'

export const Route = createFileRoute('/_authenticated/gradebook')({
  head: routeHead('/gradebook'),
  component,
})
