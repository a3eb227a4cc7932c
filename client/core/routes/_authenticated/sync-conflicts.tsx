import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../routing/route-meta'
import { component } from '../../../features/sync/sync-conflicts-page'

export const Route = createFileRoute('/_authenticated/sync-conflicts')({
  head: routeHead('/sync-conflicts'),
  component,
})
