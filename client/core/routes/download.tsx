import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../routing/route-meta'
import { component } from '../../site/download-page'

export const Route = createFileRoute('/download')({
  head: routeHead('/download'),
  component,
})
