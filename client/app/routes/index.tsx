import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { landingGuard } from '../../core/routing/landing-guard'
import { component } from '../../site/landing-page'

export const Route = createFileRoute('/')({
  head: routeHead('/'),
  beforeLoad: landingGuard,
  component,
})
