import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { Button } from '../../ui/button'

/** Any location that no route matches. */
export function NotFoundPage() {
  const { t } = useTranslation()
  return (
    <main className="flex min-h-screen items-center justify-center bg-background px-4">
      <div className="max-w-md text-center">
        <p className="font-display text-7xl font-semibold text-primary">404</p>
        <h1 className="mt-4 text-2xl font-semibold text-foreground">{t('common.notFound.title')}</h1>
        <p className="mt-3 text-muted-foreground">{t('common.notFound.body')}</p>
        <Button className="mt-6" asChild>
          <Link to="/">{t('common.goHome')}</Link>
        </Button>
      </div>
    </main>
  )
}
