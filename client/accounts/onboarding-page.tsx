import { useEffect } from 'react'
import { useNavigate } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import {
  Award,
  BadgeCheck,
  BookOpen,
  Building2,
  Landmark,
  LogOut,
  Palette,
  ShieldCheck,
  Sparkles,
  Users,
  type LucideIcon,
} from 'lucide-react'
import { BRAND_LOGO_URL } from '../core/brand/brand-images'
import { SchoolProfileForm } from '../features/setup/school-profile-form'
import { useSchool } from '../features/setup/school-hooks'
import { LanguageSwitcher } from '../i18n/language-switcher'
import { useSignOut } from '../shell/sign-out'
import { Button } from '../ui/button'
import { StepIndicator } from '../ui/step-indicator'
import campusPhoto from './images/onboarding-campus.jpg'
import { useRegistrationSteps } from './auth-page'

const HIGHLIGHTS: ReadonlyArray<{ icon: LucideIcon; title: string; body: string }> = [
  {
    icon: Palette,
    title: 'Your own branding',
    body: 'Logo and colours flow into your dashboard, report cards and receipts.',
  },
  {
    icon: Building2,
    title: 'One complete profile',
    body: 'Identity, leadership and academic setup captured once, reused everywhere.',
  },
  {
    icon: ShieldCheck,
    title: 'Private and secure',
    body: 'Documents are stored privately and only your team can open them.',
  },
]

const FEATURE_ICONS: readonly LucideIcon[] = [Users, BookOpen, Award, Landmark]

interface FeatureItem {
  title: string
  body: string
}

function Brand({ className }: { className?: string }) {
  return (
    <div className={className}>
      <img src={BRAND_LOGO_URL} alt="Talvo Lumenfold logo" className="size-8" />
      <span className="font-extrabold">Talvo Lumenfold</span>
    </div>
  )
}

function Features() {
  const { t } = useTranslation()
  const items = t('onboarding.features.items', { returnObjects: true }) as unknown
  const features = Array.isArray(items) ? (items as FeatureItem[]) : []
  return (
    <section className="space-y-4">
      <p className="text-xs font-semibold uppercase tracking-widest text-gold">{t('onboarding.features.eyebrow')}</p>
      <h2 className="font-display text-2xl font-semibold">{t('onboarding.features.title')}</h2>
      <div className="grid gap-4 sm:grid-cols-2">
        {features.map((feature, index) => {
          const Icon = FEATURE_ICONS[index] ?? ShieldCheck
          return (
            <div key={feature.title} className="rounded-xl border bg-card p-5">
              <span className="mb-3 inline-flex size-10 items-center justify-center rounded-lg bg-linear-to-br from-sky to-gold text-white">
                <Icon className="size-5" />
              </span>
              <h3 className="font-semibold">{feature.title}</h3>
              <p className="mt-1 text-sm text-muted-foreground">{feature.body}</p>
            </div>
          )
        })}
      </div>
    </section>
  )
}

export function OnboardingPage() {
  const navigate = useNavigate()
  const registrationSteps = useRegistrationSteps()
  const signOut = useSignOut()
  const { data: school } = useSchool()
  const completedAt = school?.onboarding_completed_at

  // Also leaves when the school was completed elsewhere: the record alone decides.
  useEffect(() => {
    if (completedAt) void navigate({ to: '/dashboard', replace: true })
  }, [completedAt, navigate])

  return (
    <div className="grid min-h-screen lg:grid-cols-[0.9fr_1.1fr]">
      <aside className="relative hidden overflow-hidden bg-navy p-12 text-navy-foreground lg:flex lg:flex-col lg:justify-between">
        <img
          src={campusPhoto}
          alt="Modern school campus with students"
          loading="lazy"
          className="absolute inset-0 size-full object-cover opacity-45 [mask-image:linear-gradient(to_bottom,black,transparent)]"
        />
        <div className="absolute -left-20 -top-20 size-72 rounded-full bg-sky/30 blur-3xl" />
        <div className="relative space-y-8">
          <Brand className="flex items-center gap-3" />
          <span className="inline-flex items-center rounded-full border border-navy-foreground/20 px-3 py-1 text-xs font-semibold">
            <Sparkles className="size-3.5 text-gold" /> Final step
          </span>
          <h1 className="font-display text-4xl font-semibold leading-tight">
            Set your school up
            <br />
            the <span className="text-gold">professional</span> way.
          </h1>
          <p className="max-w-md text-navy-foreground/80">
            A few guided questions and your workspace is fully branded, ready for students, classes, results and
            finance.
          </p>
          <ul className="space-y-5">
            {HIGHLIGHTS.map(({ icon: Icon, title, body }) => (
              <li key={title} className="flex gap-4">
                <span className="flex size-10 shrink-0 items-center justify-center rounded-lg bg-white/10">
                  <Icon className="size-5" />
                </span>
                <div>
                  <p className="font-semibold">{title}</p>
                  <p className="text-sm text-navy-foreground/75">{body}</p>
                </div>
              </li>
            ))}
          </ul>
        </div>
        <p className="relative flex items-center text-sm text-navy-foreground/80">
          <BadgeCheck className="size-4" /> Progress saves automatically — continue any time.
        </p>
      </aside>
      <main className="relative flex flex-col">
        <div className="pointer-events-none absolute inset-x-0 top-0 h-64 bg-linear-to-b from-sky/10 to-transparent" />
        <header className="relative flex items-center justify-between px-6 py-4">
          <Brand className="flex items-center gap-2 lg:invisible" />
          <div className="flex items-center gap-2">
            <LanguageSwitcher />
            <Button variant="ghost" size="sm" onClick={() => void signOut()}>
              <LogOut className="size-4" /> Sign out
            </Button>
          </div>
        </header>
        <div className="relative flex-1 overflow-y-auto px-6 pb-16">
          <div className="mx-auto max-w-2xl space-y-8">
            <StepIndicator steps={registrationSteps} current={1} />
            <div className="space-y-2">
              <h2 className="font-display text-3xl font-semibold">Tell us about your school</h2>
              <p className="text-muted-foreground">
                These details power your dashboard branding, report cards and receipts. You can update them later in
                settings.
              </p>
            </div>
            <div className="rounded-2xl border bg-card p-6 shadow-sm">
              <SchoolProfileForm
                mode="onboarding"
                onCompleted={() => void navigate({ to: '/dashboard', replace: true })}
              />
            </div>
            <Features />
          </div>
        </div>
      </main>
    </div>
  )
}

export const component = OnboardingPage
