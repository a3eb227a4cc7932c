import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowLeft } from 'lucide-react'
import { BRAND_LOGO_URL } from '../core/brand/brand-images'
import { AuthRoute } from '../core/routing/route-apis'
import { LanguageSwitcher } from '../i18n/language-switcher'
import { isDesktop } from '../data/store/desktop'
import { HERO_IMAGE_URL } from '../site/images/hero-image'
import { AuthCard } from './auth-card'
import { AuthSidePanel } from './auth-side-panel'
import { useAuthForm } from './use-auth-form'

/** The three steps of a new school's registration, shown here and on the onboarding page. */
export function useRegistrationSteps(): Array<{ label: string }> {
  const { t } = useTranslation()
  return [{ label: t('auth.steps.account') }, { label: t('auth.steps.school') }, { label: t('auth.steps.dashboard') }]
}

function AuthTopBar() {
  const { t } = useTranslation()
  return (
    <div className="relative flex items-center justify-between">
      {/* Inside the desktop shell "/" is this page, so a way "home" would only come back here. */}
      {isDesktop() ? (
        <span />
      ) : (
        <Link to="/" className="inline-flex items-center gap-2 text-sm text-navy-foreground lg:text-muted-foreground">
          <ArrowLeft className="size-4" />
          {t('auth.backHome')}
        </Link>
      )}
      <LanguageSwitcher tone="dark" className="lg:hidden" />
      <LanguageSwitcher className="hidden lg:inline-flex" />
    </div>
  )
}

export function AuthPage() {
  const { mode } = AuthRoute.useSearch()
  const registrationSteps = useRegistrationSteps()
  const form = useAuthForm(mode === 'signup')
  return (
    <div className="grid min-h-screen lg:grid-cols-[1.1fr_1fr]">
      <AuthSidePanel />
      <main className="relative flex flex-col px-6 py-6 sm:px-10">
        <div className="absolute inset-0 lg:hidden">
          <img src={HERO_IMAGE_URL} alt="" className="size-full object-cover" />
          <div className="absolute inset-0 bg-navy/85" />
        </div>
        <AuthTopBar />
        <div className="relative mx-auto flex w-full max-w-md flex-1 flex-col justify-center gap-6 py-10">
          <img src={BRAND_LOGO_URL} alt="Talvo Lumenfold logo" className="mx-auto size-14 lg:hidden" />
          <AuthCard form={form} steps={registrationSteps} />
        </div>
      </main>
    </div>
  )
}

export const component = AuthPage
