import type { ReactNode } from 'react'
import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowRight, Sparkles } from 'lucide-react'
import { Button } from '../../ui/button'
import { MotionDots } from './motion-dots'
import { SiteFooter } from './site-footer'
import { SiteHeader } from './site-header'

export interface MarketingPageProps {
  eyebrow: string
  title: string
  highlight?: string
  subtitle: string
  children: ReactNode
}

/** The one layout of the information pages: header, dark hero, content, call to action, footer. */
export function MarketingPage({ eyebrow, title, highlight, subtitle, children }: MarketingPageProps) {
  const { t } = useTranslation()
  return (
    <div className="flex min-h-screen flex-col bg-background text-foreground">
      <SiteHeader />
      <main className="flex-1">
        <section className="relative overflow-hidden text-navy-foreground [background:var(--gradient-hero)]">
          <MotionDots tone="dark" />
          <div className="relative mx-auto max-w-4xl px-4 py-20 text-center sm:px-6 sm:py-24">
            <span className="inline-flex items-center gap-2 rounded-full border border-navy-foreground/20 bg-navy-foreground/10 px-3 py-1 text-xs font-semibold">
              <Sparkles className="size-3.5 text-gold" aria-hidden="true" />
              {eyebrow}
            </span>
            <h1 className="mt-6 font-display text-4xl font-semibold leading-tight sm:text-5xl">
              {title}
              {highlight ? (
                <>
                  {' '}
                  <span className="text-gold">{highlight}</span>
                </>
              ) : null}
            </h1>
            <p className="mx-auto mt-5 max-w-2xl text-base text-navy-foreground/80 sm:text-lg">{subtitle}</p>
          </div>
        </section>
        <section className="mx-auto max-w-6xl px-4 py-16 sm:px-6">{children}</section>
        <section className="bg-muted">
          <div className="mx-auto max-w-4xl px-4 py-16 text-center sm:px-6">
            <h2 className="font-display text-3xl font-semibold">{t('pages.cta.title')}</h2>
            <p className="mt-3 text-muted-foreground">{t('pages.cta.body')}</p>
            <div className="mt-8 flex flex-col justify-center gap-3 sm:flex-row">
              <Button asChild size="lg">
                <Link to="/auth" search={{ mode: 'signup' }}>
                  {t('pages.cta.start')}
                  <ArrowRight aria-hidden="true" />
                </Link>
              </Button>
              <Button asChild size="lg" variant="outline">
                <Link to="/contact">{t('pages.cta.talk')}</Link>
              </Button>
            </div>
          </div>
        </section>
      </main>
      <SiteFooter />
    </div>
  )
}
