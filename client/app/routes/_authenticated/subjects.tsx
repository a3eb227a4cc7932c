import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/academics/subjects-page'

export const Route = createFileRoute('/_authenticated/subjects')({
  head: routeHead('/subjects'),
  component,
})
