import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { CheckCircle2, ShieldCheck } from 'lucide-react'
import { BRAND_LOGO_URL } from '../core/brand/brand-images'
import { isDesktop } from '../data/store/desktop'
import { HERO_IMAGE_URL } from '../site/images/hero-image'

/** The picture and promises beside the sign-in card on wide screens. */
export function AuthSidePanel() {
  const { t } = useTranslation()
  const logo = <img src={BRAND_LOGO_URL} alt="Talvo Lumenfold logo" className="size-10" />
  return (
    <aside className="relative hidden overflow-hidden bg-navy text-navy-foreground lg:flex lg:flex-col lg:justify-between lg:p-12">
      <img
        src={HERO_IMAGE_URL}
        alt=""
        className="absolute inset-0 size-full object-cover opacity-40 [mask-image:linear-gradient(to_bottom,black,transparent)]"
      />
      <div className="absolute inset-0 bg-[radial-gradient(circle,rgba(255,255,255,0.12)_1px,transparent_1px)] [background-size:22px_22px]" />
      <div className="absolute -left-16 top-24 size-64 rounded-full bg-sky/30 blur-3xl" />
      <div className="absolute -right-10 bottom-16 size-56 rounded-full bg-gold/25 blur-3xl" />
      <div className="relative space-y-8">
        {isDesktop() ? (
          <span className="inline-flex rounded-2xl bg-white p-2 shadow">{logo}</span>
        ) : (
          <Link to="/" className="inline-flex rounded-2xl bg-white p-2 shadow">
            {logo}
          </Link>
        )}
        <span className="inline-flex rounded-full border border-navy-foreground/20 px-3 py-1 text-xs font-semibold">
          Talvo Lumenfold
        </span>
        <h2 className="font-display text-4xl font-semibold leading-tight">{t('auth.panelTitle')}</h2>
        <div className="h-1 w-16 rounded-full bg-linear-to-r from-sky to-gold" />
        <p className="max-w-md text-navy-foreground/80">{t('auth.panelBody')}</p>
        <ul className="space-y-3">
          {(['auth.point1', 'auth.point2', 'auth.point3'] as const).map((key) => (
            <li key={key} className="flex items-center gap-3">
              <CheckCircle2 className="size-5 text-sky" />
              {t(key)}
            </li>
          ))}
        </ul>
      </div>
      <p className="relative flex items-center gap-2 text-sm text-navy-foreground/80">
        <ShieldCheck className="size-5 text-gold" />
        {t('auth.secure')}
      </p>
    </aside>
  )
}
