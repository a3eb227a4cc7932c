import { RefreshCw, TriangleAlert } from 'lucide-react'
import { cn } from '../ui/cn'
import { useConflictCount } from './conflicts'
import { isDesktop } from './desktop'
import { useDesktopSync } from './desktop-sync'

export function SyncStatusButton({ schoolId }: { schoolId?: string | null }) {
  const { status, progress, syncNow } = useDesktopSync(schoolId)
  const conflicts = useConflictCount()
  if (!isDesktop()) return null
  const syncing = status === 'syncing'
  return (
    <div className="flex items-center gap-2 text-xs text-muted-foreground">
      <button
        type="button"
        onClick={syncNow}
        disabled={syncing}
        className="inline-flex items-center gap-1 rounded-md border px-2 py-1 hover:bg-accent disabled:opacity-60"
      >
        <RefreshCw className={cn('size-3', syncing && 'animate-spin')} />
        {syncing ? 'Syncing…' : 'Sync'}
        {syncing && progress ? (
          <span className="tabular-nums" title={`${progress.rows.toLocaleString()} rows`}>
            {progress.done}/{progress.total}
          </span>
        ) : null}
      </button>
      {conflicts > 0 ? (
        <span className="inline-flex items-center gap-1 text-amber-600" title="Sync conflicts">
          <TriangleAlert className="size-3" />
          {conflicts}
        </span>
      ) : null}
    </div>
  )
}
