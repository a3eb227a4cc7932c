import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/communication/messages-page'

export const Route = createFileRoute('/_authenticated/messages')({
  head: routeHead('/messages'),
  component,
})
