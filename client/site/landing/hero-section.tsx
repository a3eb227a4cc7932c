import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowRight, Check, Sparkles } from 'lucide-react'
import { Button } from '../../ui/button'
import { HERO_IMAGE_URL } from '../images/hero-image'
import { MotionDots } from '../layout/motion-dots'

const rise = (delay: number) => ({ animationDelay: `${delay}s` })

export function HeroSection() {
  const { t } = useTranslation()
  return (
    <section className="relative flex min-h-[600px] items-center overflow-hidden bg-navy text-navy-foreground sm:min-h-[620px] md:min-h-[720px]">
      <img
        src={HERO_IMAGE_URL}
        alt=""
        width={1920}
        height={1088}
        loading="eager"
        fetchPriority="high"
        decoding="async"
        className="hero-photo absolute inset-0 size-full"
      />
      <div className="hero-veil absolute inset-0" />
      <MotionDots tone="dark" />
      <div className="float-slow absolute -left-20 top-20 size-72 rounded-full bg-sky/30 blur-3xl" aria-hidden="true" />
      <div
        className="float-slow absolute -right-16 bottom-10 size-64 rounded-full bg-gold/25 blur-3xl"
        style={{ animationDelay: '3s' }}
        aria-hidden="true"
      />
      <div className="relative mx-auto w-full max-w-6xl px-4 py-20 sm:px-6">
        <div className="max-w-2xl">
          <span
            className="rise-in inline-flex items-center gap-2 rounded-full border border-navy-foreground/20 bg-navy-foreground/10 px-3 py-1 text-xs font-semibold"
            style={rise(0)}
          >
            <Sparkles className="size-3.5 text-gold" aria-hidden="true" />
            {t('landing.hero.badge')}
          </span>
          <h1
            className="rise-in mt-6 font-display text-4xl font-semibold leading-tight sm:text-5xl lg:text-6xl"
            style={rise(0.08)}
          >
            {t('landing.hero.titleStart')} <em className="text-gold">{t('landing.hero.titleAccent')}</em>
          </h1>
          <p className="rise-in mt-6 max-w-xl text-lg text-navy-foreground/80" style={rise(0.16)}>
            {t('landing.hero.body')}
          </p>
          <div className="rise-in mt-8 flex flex-col gap-3 sm:flex-row" style={rise(0.24)}>
            <Button asChild size="lg">
              <Link to="/auth" search={{ mode: 'signup' }}>
                {t('common.getStarted')}
                <ArrowRight aria-hidden="true" />
              </Link>
            </Button>
            <Button
              asChild
              size="lg"
              variant="outline"
              className="border-navy-foreground/30 bg-transparent text-navy-foreground hover:bg-navy-foreground/10 hover:text-navy-foreground"
            >
              <Link to="/auth" search={{ mode: 'signin' }}>
                {t('common.signIn')}
              </Link>
            </Button>
          </div>
          <ul
            className="rise-in mt-8 flex flex-wrap gap-x-6 gap-y-2 text-sm text-navy-foreground/85"
            style={rise(0.32)}
          >
            {(['perk1', 'perk2', 'perk3'] as const).map((perk) => (
              <li key={perk} className="flex items-center gap-2">
                <Check className="size-4 text-gold" aria-hidden="true" />
                {t(`landing.hero.${perk}`)}
              </li>
            ))}
          </ul>
        </div>
      </div>
    </section>
  )
}
