import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../routing/route-meta'
import { component } from '../../site/privacy-page'

export const Route = createFileRoute('/privacy')({
  head: routeHead('/privacy'),
  component,
})
