import { CloudOff } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { errorText, isUnreachableError } from '../core/error-text'
import { Button } from './button'

/** What a page that reads from the server shows when the server cannot be reached. */
export function NeedsConnection({ onRetry }: { onRetry?: () => void }) {
  const { t } = useTranslation()
  return (
    <div role="status" data-needs-connection className="rounded-lg border border-dashed px-6 py-12 text-center">
      <CloudOff className="mx-auto mb-2 size-6 text-muted-foreground" />
      <p className="text-sm font-medium">{t('common.offline.needsConnectionTitle')}</p>
      <p className="mt-1 text-sm text-muted-foreground">{t('common.offline.needsConnectionBody')}</p>
      {onRetry ? (
        <Button variant="outline" size="sm" className="mt-4" onClick={onRetry}>
          {t('common.tryAgain')}
        </Button>
      ) : null}
    </div>
  )
}

/** A failed read: "needs a connection" when the server gave no reply, else the failure itself. */
export function ReadProblem({ error, onRetry }: { error: unknown; onRetry?: () => void }) {
  const { t } = useTranslation()
  if (isUnreachableError(error)) return <NeedsConnection onRetry={onRetry} />
  return (
    <div role="alert" className="rounded-lg border border-dashed border-destructive/50 px-6 py-12 text-center">
      <p className="text-sm font-medium">{t('common.loadError.title')}</p>
      <p className="mt-1 text-sm text-muted-foreground">{errorText(error, t('auth.genericError'))}</p>
      {onRetry ? (
        <Button variant="outline" size="sm" className="mt-4" onClick={onRetry}>
          {t('common.tryAgain')}
        </Button>
      ) : null}
    </div>
  )
}
