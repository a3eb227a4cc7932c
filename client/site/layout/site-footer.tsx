import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import type { ComponentType, SVGProps } from 'react'
import { Mail, MapPin, Phone } from 'lucide-react'
import { BRAND_LOGO_URL } from '../../core/brand/brand-images'
import { telHref } from '../catalogue-list'
import { NewsletterForm } from '../leads/newsletter-form'
import { MotionDots } from './motion-dots'
import { FOOTER_COLUMNS } from './site-links'
import { FacebookIcon, InstagramIcon, LinkedinIcon, TwitterIcon, YoutubeIcon } from './social-icons'

const SOCIAL_LINKS: ReadonlyArray<{ name: string; href: string; icon: ComponentType<SVGProps<SVGSVGElement>> }> = [
  { name: 'Facebook', href: 'https://www.facebook.com/', icon: FacebookIcon },
  { name: 'Twitter', href: 'https://twitter.com/', icon: TwitterIcon },
  { name: 'Instagram', href: 'https://www.instagram.com/', icon: InstagramIcon },
  { name: 'LinkedIn', href: 'https://www.linkedin.com/', icon: LinkedinIcon },
  { name: 'YouTube', href: 'https://www.youtube.com/', icon: YoutubeIcon },
]

/** The dark footer of every public page, with the newsletter sign-up. */
export function SiteFooter() {
  const { t } = useTranslation()
  const email = t('landing.footer.email')
  const phone = t('landing.footer.phone')
  return (
    <footer className="relative overflow-hidden bg-linear-to-b from-navy via-navy to-[color-mix(in_oklab,var(--navy)_80%,var(--sky))] text-navy-foreground">
      <div className="absolute -left-24 top-10 size-72 rounded-full bg-sky/20 blur-3xl" aria-hidden="true" />
      <div className="absolute -right-24 bottom-10 size-72 rounded-full bg-gold/15 blur-3xl" aria-hidden="true" />
      <MotionDots tone="dark" />
      <div className="relative mx-auto max-w-6xl px-4 py-16 sm:px-6">
        <div className="grid gap-12 md:grid-cols-12">
          <div className="space-y-5 md:col-span-4 lg:col-span-5">
            <Link to="/" className="inline-flex items-center gap-2 font-display text-lg font-semibold">
              <img src={BRAND_LOGO_URL} alt="Talvo Lumenfold logo" className="size-9 rounded-lg bg-white p-1" />
              <span>Talvo Lumenfold</span>
            </Link>
            <p className="max-w-sm text-sm text-navy-foreground/75">{t('landing.footer.tagline')}</p>
            <ul className="space-y-2 text-sm text-navy-foreground/85">
              <li>
                <a href={`mailto:${email}`} className="inline-flex items-center gap-2 hover:text-gold">
                  <Mail className="size-4" aria-hidden="true" />
                  {email}
                </a>
              </li>
              <li>
                <a href={telHref(phone)} className="inline-flex items-center gap-2 hover:text-gold">
                  <Phone className="size-4" aria-hidden="true" />
                  {phone}
                </a>
              </li>
              <li className="inline-flex items-center gap-2">
                <MapPin className="size-4" aria-hidden="true" />
                {t('landing.footer.address')}
              </li>
            </ul>
            <div className="flex gap-2">
              {SOCIAL_LINKS.map(({ name, href, icon: Icon }) => (
                <a
                  key={name}
                  href={href}
                  target="_blank"
                  rel="noreferrer"
                  aria-label={name}
                  className="grid size-9 place-items-center rounded-full border border-navy-foreground/20 bg-navy-foreground/10 transition-colors hover:bg-navy-foreground/20"
                >
                  <Icon className="size-4" aria-hidden="true" />
                </a>
              ))}
            </div>
          </div>
          <div className="grid gap-8 sm:grid-cols-3 md:col-span-8 lg:col-span-7">
            {FOOTER_COLUMNS.map((column) => (
              <div key={column.title}>
                <h3 className="text-xs font-semibold uppercase tracking-wider text-navy-foreground/60">
                  {t(`landing.footer.${column.title}`)}
                </h3>
                <ul className="mt-4 space-y-2 text-sm">
                  {column.links.map((link) => (
                    <li key={link.to}>
                      <Link to={link.to} className="text-navy-foreground/85 hover:text-gold">
                        {t(`landing.footer.${link.label}`)}
                      </Link>
                    </li>
                  ))}
                </ul>
              </div>
            ))}
          </div>
        </div>
        <div className="mt-12 flex flex-col gap-4 rounded-2xl border border-navy-foreground/15 bg-navy-foreground/5 p-6 md:flex-row md:items-center md:justify-between">
          <div>
            <h3 className="font-display text-xl font-semibold">{t('landing.footer.newsletter')}</h3>
            <p className="mt-1 text-sm text-navy-foreground/75">{t('landing.footer.newsletterBody')}</p>
          </div>
          <NewsletterForm />
        </div>
        <div className="mt-10 flex flex-col gap-2 border-t border-navy-foreground/15 pt-6 text-xs text-navy-foreground/65 sm:flex-row sm:justify-between">
          <p>{t('landing.footer.rights')}</p>
          <p>{t('landing.footer.madeWith')}</p>
        </div>
      </div>
    </footer>
  )
}
