import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowRight, Globe, Monitor, Smartphone, type LucideIcon } from 'lucide-react'
import { buttonVariants } from '../../ui/button'
import { cn } from '../../ui/cn'
import { SectionHeading } from './section-heading'

export interface PlatformCardProps {
  icon: LucideIcon
  badge: string
  title: string
  description: string
  meta1Label: string
  meta1Value: string
  meta2Label: string
  meta2Value: string
  cta: string
  /** "#" stays on the page (no download yet). */
  href: '#' | '/download' | '/auth'
}

/** One edition of the product. */
export function PlatformCard(props: PlatformCardProps) {
  const { icon: Icon } = props
  const buttonClass = cn(
    buttonVariants({ variant: 'secondary', size: 'lg' }),
    'mt-6 w-full bg-white text-navy hover:bg-white/90',
  )
  const label = (
    <>
      {props.cta}
      <ArrowRight aria-hidden="true" />
    </>
  )
  return (
    <article className="flex flex-col rounded-3xl bg-navy p-6 text-navy-foreground shadow-[var(--shadow-premium)]">
      <div className="flex items-center justify-between">
        <span className="grid size-12 place-items-center rounded-2xl bg-navy-foreground/10">
          <Icon className="size-6 text-sky" aria-hidden="true" />
        </span>
        <span className="rounded-full border border-navy-foreground/20 px-3 py-1 text-xs font-semibold">
          {props.badge}
        </span>
      </div>
      <h3 className="mt-6 font-display text-xl font-semibold">{props.title}</h3>
      <p className="mt-2 min-h-16 text-sm text-navy-foreground/75 sm:min-h-18">{props.description}</p>
      <dl className="mt-6 grid grid-cols-2 gap-4 border-t border-navy-foreground/15 pt-4 text-sm">
        <div>
          <dt className="text-xs text-navy-foreground/55">{props.meta1Label}</dt>
          <dd className="mt-1 font-semibold text-sky">{props.meta1Value}</dd>
        </div>
        <div>
          <dt className="text-xs text-navy-foreground/55">{props.meta2Label}</dt>
          <dd className="mt-1 font-semibold">{props.meta2Value}</dd>
        </div>
      </dl>
      <div className="mt-auto">
        {props.href === '#' ? (
          <a href="#" className={buttonClass}>
            {label}
          </a>
        ) : (
          <Link to={props.href} className={buttonClass}>
            {label}
          </Link>
        )}
      </div>
    </article>
  )
}

const CARDS = [
  { key: 'mobile', icon: Smartphone, href: '#' },
  { key: 'desktop', icon: Monitor, href: '/download' },
  { key: 'web', icon: Globe, href: '/auth' },
] as const

export function PlatformsSection() {
  const { t } = useTranslation()
  return (
    <section id="platforms" className="mx-auto max-w-6xl px-4 py-20 sm:px-6">
      <SectionHeading
        eyebrow={t('landing.platforms.eyebrow')}
        title={t('landing.platforms.title')}
        body={t('landing.platforms.subtitle')}
      />
      <div className="mt-12 grid gap-6 md:grid-cols-3">
        {CARDS.map(({ key, icon, href }) => (
          <PlatformCard
            key={key}
            icon={icon}
            badge={t(`landing.platforms.${key}.badge`)}
            title={t(`landing.platforms.${key}.title`)}
            description={t(`landing.platforms.${key}.desc`)}
            meta1Label={t('landing.platforms.meta.version')}
            meta1Value={t(`landing.platforms.${key}.version`)}
            meta2Label={t('landing.platforms.meta.size')}
            meta2Value={t(`landing.platforms.${key}.size`)}
            cta={t(`landing.platforms.${key}.cta`)}
            href={href}
          />
        ))}
      </div>
    </section>
  )
}
