import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../accounts/reset-password-page'

export const Route = createFileRoute('/reset-password')({
  head: routeHead('/reset-password'),
  component,
})
