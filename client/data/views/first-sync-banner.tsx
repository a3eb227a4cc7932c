import { RefreshCw } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { useFirstPullProgress } from '../sync/desktop-sync'

/** While this device's mirror is filled for the first time, says so above the page, with progress. */
export function FirstSyncBanner() {
  const { t } = useTranslation()
  const progress = useFirstPullProgress()
  if (!progress) return null
  return (
    <div
      role="status"
      data-first-sync
      className="no-print mb-4 flex items-center gap-2 rounded-md border border-sky/40 bg-sky/10 px-4 py-2 text-sm"
    >
      <RefreshCw className="size-4 animate-spin text-primary" />
      <span>{t('common.offline.firstSync', { done: progress.done, total: progress.total })}</span>
    </div>
  )
}
