import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowRight } from 'lucide-react'
import { Button } from '../../ui/button'
import { CAMPUS_IMAGE_URL } from '../images/landing-images'

export function CtaBand() {
  const { t } = useTranslation()
  return (
    <section className="relative overflow-hidden bg-navy text-navy-foreground">
      <img
        src={CAMPUS_IMAGE_URL}
        alt="Students walking through a school campus at golden hour"
        loading="lazy"
        className="absolute inset-0 size-full object-cover"
      />
      <div className="absolute inset-0 bg-linear-to-r from-navy via-navy/80 to-navy/20" />
      <div className="relative mx-auto max-w-6xl px-4 py-24 sm:px-6">
        <div className="max-w-xl">
          <p className="text-xs font-semibold uppercase tracking-[0.2em] text-gold">{t('landing.cta.eyebrow')}</p>
          <h2 className="mt-3 font-display text-3xl font-semibold sm:text-4xl">
            {t('landing.cta.title')} <em className="text-gold">{t('landing.cta.accent')}</em>
          </h2>
          <p className="mt-4 text-navy-foreground/80">{t('landing.cta.body')}</p>
          <Button asChild size="lg" className="mt-8">
            <Link to="/auth" search={{ mode: 'signup' }}>
              {t('landing.cta.cta')}
              <ArrowRight aria-hidden="true" />
            </Link>
          </Button>
        </div>
      </div>
    </section>
  )
}
