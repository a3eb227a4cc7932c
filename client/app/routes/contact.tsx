import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/contact-page'

export const Route = createFileRoute('/contact')({
  head: routeHead('/contact'),
  component,
})
