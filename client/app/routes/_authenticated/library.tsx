import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/communication/library-page'

export const Route = createFileRoute('/_authenticated/library')({
  head: routeHead('/library'),
  component,
})
