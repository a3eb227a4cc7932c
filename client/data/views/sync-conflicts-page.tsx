import { useEffect } from 'react'
import { useRouter } from '@tanstack/react-router'
import { EmptyState } from '../../ui/empty-state'
import { PageHeader } from '../../ui/page-header'
import { ConflictCard } from './conflict-card'
import { useConflicts } from '../sync/conflicts'
import { isDesktop } from '../store/desktop'

export function SyncConflictsPage() {
  const router = useRouter()
  const desktop = isDesktop()
  const { data: rows = [] } = useConflicts()

  useEffect(() => {
    if (!desktop) void router.navigate({ to: '/dashboard', replace: true })
  }, [desktop, router])

  if (!desktop) return null
  return (
    <div className="space-y-6">
      <PageHeader
        title="Sync conflicts"
        description="When two devices edit the same record while offline, the most recent server change wins automatically — nothing here was silently lost, but review it in case your edit still needs to be reapplied."
      />
      {rows.length === 0 ? (
        <EmptyState title="No unresolved conflicts" hint="Offline edits are syncing cleanly." />
      ) : (
        <div className="space-y-4">
          {rows.map((row) => (
            <ConflictCard key={row.id} row={row} />
          ))}
        </div>
      )}
    </div>
  )
}
