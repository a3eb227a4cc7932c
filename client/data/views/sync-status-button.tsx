import { CloudOff, RefreshCw, TriangleAlert } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { cn } from '../../ui/cn'
import { useConflictCount } from '../sync/conflicts'
import { isDesktop } from '../store/desktop'
import { useDesktopSync } from '../sync/desktop-sync'
import { usePendingCount } from '../sync/pending-changes'

export function SyncStatusButton({ schoolId }: { schoolId?: string | null }) {
  const { t } = useTranslation()
  const { status, progress, syncNow } = useDesktopSync(schoolId)
  const conflicts = useConflictCount()
  const pending = usePendingCount()
  if (!isDesktop()) return null
  const syncing = status === 'syncing'
  const offline = status === 'offline'
  const Icon = offline ? CloudOff : RefreshCw
  return (
    <div className="flex items-center gap-2 text-xs text-muted-foreground">
      <button
        type="button"
        onClick={syncNow}
        disabled={syncing}
        data-sync-status={status}
        title={offline ? t('common.offline.unreachable') : undefined}
        className={cn(
          'inline-flex items-center gap-1 rounded-md border px-2 py-1 hover:bg-accent disabled:opacity-60',
          offline && 'border-amber-500 text-amber-700',
        )}
      >
        <Icon className={cn('size-3', syncing && 'animate-spin')} />
        {syncing ? 'Syncing…' : offline ? t('common.offline.status') : 'Sync'}
        {syncing && progress ? (
          <span className="tabular-nums" title={`${progress.rows.toLocaleString()} rows`}>
            {progress.done}/{progress.total}
          </span>
        ) : null}
      </button>
      {pending > 0 ? (
        <span className="tabular-nums" data-pending-count={pending} title={t('common.offline.pendingHint')}>
          {t('common.offline.pending', { count: pending })}
        </span>
      ) : null}
      {conflicts > 0 ? (
        <span className="inline-flex items-center gap-1 text-amber-600" title="Sync conflicts">
          <TriangleAlert className="size-3" />
          {conflicts}
        </span>
      ) : null}
    </div>
  )
}
