import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { SyncConflictsPage } from '../../../data/views/sync-conflicts-page'

export const Route = createFileRoute('/_authenticated/sync-conflicts')({
  head: routeHead('/sync-conflicts'),
  component: SyncConflictsPage,
})
