import { PlaceholderPage } from '../../core/placeholder-page'

export function SyncConflictsPage() {
  return <PlaceholderPage path="/sync-conflicts" />
}

export const component = SyncConflictsPage
