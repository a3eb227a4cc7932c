import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/settings/settings-page'

export const Route = createFileRoute('/_authenticated/settings')({
  head: routeHead('/settings'),
  component,
})
