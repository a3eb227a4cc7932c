import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/communication/announcements-page'

export const Route = createFileRoute('/_authenticated/announcements')({
  head: routeHead('/announcements'),
  component,
})
