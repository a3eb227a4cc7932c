import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../core/routing/route-meta'
import { component } from '../../site/download-page'

export const Route = createFileRoute('/download')({
  head: routeHead('/download'),
  component,
})
