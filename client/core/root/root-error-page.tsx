import { useEffect } from 'react'
import { useRouter, type ErrorComponentProps } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { Button } from '../../ui/button'

/** Every failure of a route's step, a page module or a render ends here. */
export function RootErrorPage({ error, reset }: ErrorComponentProps) {
  const router = useRouter()
  const { t } = useTranslation()

  useEffect(() => {
    console.error(error)
  }, [error])

  const tryAgain = async () => {
    await router.invalidate()
    reset()
  }

  return (
    <main className="flex min-h-screen items-center justify-center bg-background px-4">
      <div className="max-w-md text-center">
        <h1 className="font-display text-3xl font-semibold text-foreground">{t('common.loadError.title')}</h1>
        <p className="mt-3 text-muted-foreground">{t('common.loadError.body')}</p>
        <div className="mt-6 flex items-center justify-center gap-3">
          <Button onClick={() => void tryAgain()}>{t('common.tryAgain')}</Button>
          {/* A full load of the document, not a client-side navigation. */}
          <Button variant="outline" asChild>
            <a href="/">{t('common.goHome')}</a>
          </Button>
        </div>
      </div>
    </main>
  )
}
