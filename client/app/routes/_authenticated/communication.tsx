import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../features/communication/communication-page'

export const Route = createFileRoute('/_authenticated/communication')({
  head: routeHead('/communication'),
  component,
})
