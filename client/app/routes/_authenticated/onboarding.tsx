import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { component } from '../../../accounts/onboarding-page'

export const Route = createFileRoute('/_authenticated/onboarding')({
  head: routeHead('/onboarding'),
  component,
})
