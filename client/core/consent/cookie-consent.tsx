import { useEffect, useState } from 'react'
import { Link, useRouterState } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { Cookie } from 'lucide-react'
import { Button } from '../../ui/button'
import { recordPageView } from '../server/operations'
import { readConsent, writeConsent, type ConsentChoice } from './consent-cookie'
import { pageViewRecord } from './page-view'

/** Before mounting the choice is unread, so neither the document nor hydration holds the banner. */
type BannerState = ConsentChoice | null | 'unread'

/** Asks once for cookie consent; with full consent, reports every change of path. */
export function CookieConsent() {
  const { t, i18n } = useTranslation()
  const pathname = useRouterState({ select: (state) => state.location.pathname })
  const [state, setState] = useState<BannerState>('unread')

  useEffect(() => setState(readConsent()), [])

  useEffect(() => {
    if (state !== 'all') return
    // Page views are best effort: a failed report never reaches the visitor.
    recordPageView({ data: pageViewRecord(pathname, document.referrer, i18n.resolvedLanguage) }).catch(() => {})
  }, [state, pathname, i18n])

  if (state !== null) return null

  const choose = (choice: ConsentChoice) => {
    writeConsent(choice)
    setState(choice)
  }

  return (
    // Kept clear of the signed-in sidebar (at most 18rem wide) so its "Sign out" stays reachable;
    // only the card itself takes clicks.
    <div className="pointer-events-none fixed inset-x-0 bottom-0 z-50 p-3 sm:p-4 md:pl-76">
      <div className="pointer-events-auto mx-auto flex max-w-4xl flex-col gap-3 rounded-xl border bg-card/95 p-4 shadow-lg backdrop-blur sm:flex-row sm:items-center sm:gap-4">
        <Cookie className="hidden size-6 shrink-0 text-primary sm:block" aria-hidden="true" />
        <p className="flex-1 text-sm text-card-foreground">
          {t('consent.body')}{' '}
          <Link to="/cookies" className="font-medium text-primary underline">
            {t('consent.policy')}
          </Link>
        </p>
        <div className="flex shrink-0 gap-2">
          <Button size="sm" variant="outline" onClick={() => choose('essential')}>
            {t('consent.reject')}
          </Button>
          <Button size="sm" onClick={() => choose('all')}>
            {t('consent.accept')}
          </Button>
        </div>
      </div>
    </div>
  )
}
