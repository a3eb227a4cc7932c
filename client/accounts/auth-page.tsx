import { useEffect, useState, type FormEvent } from 'react'
import { Link, useNavigate } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowLeft, CheckCircle2, ShieldCheck } from 'lucide-react'
import { errorText } from '../core/error-text'
import { BRAND_LOGO_URL } from '../core/brand/brand-images'
import { AuthRoute } from '../core/routing/route-apis'
import { LanguageSwitcher } from '../i18n/language-switcher'
import { isDesktop } from '../data/store/desktop'
import { HERO_IMAGE_URL } from '../site/images/hero-image'
import { Button } from '../ui/button'
import { FieldError } from '../ui/field-error'
import { Input } from '../ui/input'
import { Label } from '../ui/label'
import { StepIndicator } from '../ui/step-indicator'
import { toast } from '../ui/toaster'
import {
  hasConfirmedUser,
  isResetEmail,
  NoConnectionError,
  registerNewSchool,
  registrationNameErrors,
  requestPasswordReset,
  signIn,
} from './auth-actions'
import { PasswordInput } from './password-input'

/** The three steps of a new school's registration, shown here and on the onboarding page. */
export function useRegistrationSteps(): Array<{ label: string }> {
  const { t } = useTranslation()
  return [{ label: t('auth.steps.account') }, { label: t('auth.steps.school') }, { label: t('auth.steps.dashboard') }]
}

function SidePanel() {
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

const NO_NAME_ERRORS = { schoolName: false, fullName: false }

export function AuthPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const { mode } = AuthRoute.useSearch()
  const registrationSteps = useRegistrationSteps()
  const [registering, setRegistering] = useState(mode === 'signup')
  const [busy, setBusy] = useState(false)
  const [resetting, setResetting] = useState(false)
  const [email, setEmail] = useState('')
  const [password, setPassword] = useState('')
  const [fullName, setFullName] = useState('')
  const [schoolName, setSchoolName] = useState('')
  // Name rules are shown once a registration has been tried, then follow the typing.
  const [checkedNames, setCheckedNames] = useState(false)

  useEffect(() => setRegistering(mode === 'signup'), [mode])

  useEffect(() => {
    hasConfirmedUser()
      .then((signedIn) => {
        if (signedIn) void navigate({ to: '/dashboard', replace: true })
      })
      .catch(() => {})
  }, [navigate])

  const nameErrors = registering && checkedNames ? registrationNameErrors({ fullName, schoolName }) : NO_NAME_ERRORS

  async function onSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault()
    if (registering) {
      setCheckedNames(true)
      const errors = registrationNameErrors({ fullName, schoolName })
      if (errors.schoolName || errors.fullName) return
    }
    setBusy(true)
    try {
      if (registering) {
        const outcome = await registerNewSchool({ email, password, fullName, schoolName })
        if (outcome === 'confirm') {
          toast.success(t('auth.confirmEmail'))
          setRegistering(false)
          return
        }
        toast.success(t('auth.ready', { school: schoolName }))
        await navigate({ to: '/onboarding', replace: true })
      } else {
        await signIn(email, password)
        await navigate({ to: '/dashboard', replace: true })
      }
    } catch (error) {
      toast.error(
        error instanceof NoConnectionError ? t('common.offline.firstSignIn') : errorText(error, t('auth.genericError')),
      )
    } finally {
      setBusy(false)
    }
  }

  async function onForgotPassword() {
    const address = email.trim()
    if (!isResetEmail(address)) {
      toast.error(t('auth.forgotNeedEmail'))
      return
    }
    setResetting(true)
    try {
      await requestPasswordReset(address)
      toast.success(t('auth.resetSent'))
    } catch (error) {
      toast.error(errorText(error, t('auth.genericError')))
    } finally {
      setResetting(false)
    }
  }

  return (
    <div className="grid min-h-screen lg:grid-cols-[1.1fr_1fr]">
      <SidePanel />
      <main className="relative flex flex-col px-6 py-6 sm:px-10">
        <div className="absolute inset-0 lg:hidden">
          <img src={HERO_IMAGE_URL} alt="" className="size-full object-cover" />
          <div className="absolute inset-0 bg-navy/85" />
        </div>
        <div className="relative flex items-center justify-between">
          {/* Inside the desktop shell "/" is this page, so a way "home" would only come back here. */}
          {isDesktop() ? (
            <span />
          ) : (
            <Link
              to="/"
              className="inline-flex items-center gap-2 text-sm text-navy-foreground lg:text-muted-foreground"
            >
              <ArrowLeft className="size-4" />
              {t('auth.backHome')}
            </Link>
          )}
          <LanguageSwitcher tone="dark" className="lg:hidden" />
          <LanguageSwitcher className="hidden lg:inline-flex" />
        </div>
        <div className="relative mx-auto flex w-full max-w-md flex-1 flex-col justify-center gap-6 py-10">
          <img src={BRAND_LOGO_URL} alt="Talvo Lumenfold logo" className="mx-auto size-14 lg:hidden" />
          <div className="rounded-2xl border bg-card p-8 text-card-foreground shadow-xl">
            <span className="inline-flex rounded-full bg-sky/15 px-3 py-1 text-xs font-semibold text-sky">
              {registering ? t('common.getStarted') : t('common.signIn')}
            </span>
            <h1 className="mt-4 font-display text-3xl font-semibold">
              {registering ? t('auth.signupTitle') : t('auth.signinTitle')}
            </h1>
            <p className="mt-2 text-sm text-muted-foreground">
              {registering ? t('auth.signupBody') : t('auth.signinBody')}
            </p>
            {registering ? <StepIndicator steps={registrationSteps} current={0} className="mt-6" /> : null}

            <form className="mt-6 space-y-4" onSubmit={onSubmit}>
              {registering ? (
                <>
                  <div className="space-y-1.5">
                    <Label htmlFor="auth-school">{t('auth.schoolName')}</Label>
                    <Input
                      id="auth-school"
                      required
                      placeholder="Riverdale International School"
                      value={schoolName}
                      aria-invalid={nameErrors.schoolName || undefined}
                      aria-describedby={nameErrors.schoolName ? 'auth-school-error' : undefined}
                      onChange={(event) => setSchoolName(event.target.value)}
                    />
                    <FieldError id="auth-school-error" show={nameErrors.schoolName} text={t('auth.schoolNameRule')} />
                  </div>
                  <div className="space-y-1.5">
                    <Label htmlFor="auth-name">{t('auth.fullName')}</Label>
                    <Input
                      id="auth-name"
                      placeholder="Amina Njoya"
                      value={fullName}
                      aria-invalid={nameErrors.fullName || undefined}
                      aria-describedby={nameErrors.fullName ? 'auth-name-error' : undefined}
                      onChange={(event) => setFullName(event.target.value)}
                    />
                    <FieldError id="auth-name-error" show={nameErrors.fullName} text={t('auth.fullNameRule')} />
                  </div>
                </>
              ) : null}
              <div className="space-y-1.5">
                <Label htmlFor="auth-email">{t('auth.email')}</Label>
                <Input
                  id="auth-email"
                  type="email"
                  required
                  autoComplete="email"
                  value={email}
                  onChange={(event) => setEmail(event.target.value)}
                />
              </div>
              <div className="space-y-1.5">
                <Label htmlFor="auth-password">{t('auth.password')}</Label>
                <PasswordInput
                  id="auth-password"
                  required
                  minLength={8}
                  autoComplete={registering ? 'new-password' : 'current-password'}
                  value={password}
                  onChange={(event) => setPassword(event.target.value)}
                />
              </div>
              {!registering ? (
                <div className="flex justify-end">
                  <button
                    type="button"
                    className="text-sm font-medium text-primary hover:underline disabled:opacity-60"
                    onClick={() => void onForgotPassword()}
                    disabled={resetting}
                  >
                    {t('auth.forgotPassword')}
                  </button>
                </div>
              ) : null}
              <Button type="submit" size="lg" className="w-full" disabled={busy}>
                {busy ? t('common.pleaseWait') : registering ? t('auth.createAccount') : t('common.signIn')}
              </Button>
            </form>

            <div className="mt-6 border-t pt-4 text-center text-sm text-muted-foreground">
              {registering ? t('auth.haveAccount') : t('auth.newHere')}{' '}
              <button
                type="button"
                className="font-semibold text-primary hover:underline"
                onClick={() => setRegistering(!registering)}
              >
                {registering ? t('common.signIn') : t('auth.registerLink')}
              </button>
            </div>
          </div>
        </div>
      </main>
    </div>
  )
}

export const component = AuthPage
