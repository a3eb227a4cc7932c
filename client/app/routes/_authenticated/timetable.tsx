import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/academics/timetable-page'

export const Route = createFileRoute('/_authenticated/timetable')({
  head: routeHead('/timetable'),
  component,
})
