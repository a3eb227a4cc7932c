import { useEffect, useState, type ReactNode } from 'react'
import { useNavigate, useRouterState } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { LogOut, Menu } from 'lucide-react'
import { BRAND_LOGO_URL } from '../core/brand/brand-images'
import { isDesktop } from '../data/store/desktop'
import { useProfile, useRole, type Role } from '../data/hooks/profile'
import { FirstSyncBanner } from '../data/views/first-sync-banner'
import { SyncStatusButton } from '../data/views/sync-status-button'
import { useSchool } from '../features/setup/school-hooks'
import { LanguageSwitcher } from '../i18n/language-switcher'
import { Button } from '../ui/button'
import { cn } from '../ui/cn'
import { DialogTitle } from '../ui/dialog'
import { Sheet, SheetContent, SheetTrigger } from '../ui/sheet'
import { applyBrandColours } from './brand-colours'
import { navigationFor, type NavEntry } from './navigation'
import { NavList } from './nav-list'
import { useIsPlatformStaff } from './platform-staff'
import { RoleGuard } from './role-guard'
import { SchoolBadge } from './school-badge'
import { useSignOut } from './sign-out'
import { useUpdatePrompt } from './update-prompt'

const ONBOARDING_PATH = '/onboarding'

function BrandRow({ compact }: { compact: boolean }) {
  return (
    <div className="flex items-center gap-2">
      <img src={BRAND_LOGO_URL} alt="Talvo Lumenfold logo" className={compact ? 'size-5' : 'size-7'} />
      <span className={cn('font-extrabold', compact ? 'text-[13px]' : 'text-[15px]')}>Talvo Lumenfold</span>
    </div>
  )
}

function SchoolCard({ name, role, compact }: { name: string; role: Role | null; compact: boolean }) {
  const { t } = useTranslation()
  return (
    <div className={cn('rounded-lg border bg-card', compact ? 'p-2' : 'p-3')}>
      <SchoolBadge
        name={name}
        className={cn('font-semibold uppercase tracking-wide', compact ? 'text-[11px]' : 'text-xs')}
      />
      {role ? (
        <p className={cn('mt-1 text-muted-foreground', compact ? 'text-[11px]' : 'text-xs')}>{t(`roles.${role}`)}</p>
      ) : null}
    </div>
  )
}

function AccountFooter({
  email,
  schoolId,
  withSync,
  compact,
  onSignOut,
}: {
  email: string | null | undefined
  schoolId: string | null | undefined
  withSync: boolean
  compact: boolean
  onSignOut: () => void
}) {
  const { t } = useTranslation()
  return (
    <div className="space-y-2">
      <div className="flex flex-wrap items-center gap-2">
        <LanguageSwitcher />
        {withSync ? <SyncStatusButton schoolId={schoolId} /> : null}
      </div>
      <p className={cn('truncate text-muted-foreground', compact ? 'text-[11px]' : 'text-xs')}>{email}</p>
      <Button variant="outline" size="sm" className="w-full" onClick={onSignOut}>
        <LogOut className="size-4" />
        {t('common.signOut')}
      </Button>
    </div>
  )
}

function useBrandColours(primary: unknown, accent: unknown) {
  useEffect(() => {
    return applyBrandColours(document.documentElement, {
      brand_primary: typeof primary === 'string' ? primary : null,
      brand_accent: typeof accent === 'string' ? accent : null,
    })
  }, [primary, accent])
}

export function AppShell({ children }: { children?: ReactNode }) {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const pathname = useRouterState({ select: (state) => state.location.pathname })
  const { data: profile } = useProfile()
  const { role } = useRole()
  const { data: school } = useSchool()
  const platformStaff = useIsPlatformStaff()
  const signOut = useSignOut()
  const [sheetOpen, setSheetOpen] = useState(false)
  const desktop = isDesktop()

  useUpdatePrompt()

  const completedAt = school?.onboarding_completed_at
  const schoolLoaded = !!school
  useEffect(() => {
    if (role === 'admin' && schoolLoaded && !completedAt && pathname !== ONBOARDING_PATH) {
      void navigate({ to: ONBOARDING_PATH, replace: true })
    }
  }, [role, schoolLoaded, completedAt, pathname, navigate])

  useBrandColours(school?.brand_primary, school?.brand_accent)

  const page = children ?? <RoleGuard />
  if (pathname === ONBOARDING_PATH) return <>{page}</>

  const nav: NavEntry[] = navigationFor(role, { platformStaff, desktop })
  const schoolId = profile?.school_id
  const schoolName = profile?.schools?.name
  // Without a role no Sync button is shown, so no sync runs for such an account.
  const withSync = !!role
  const handleSignOut = () => void signOut()

  return (
    <div className="flex min-h-screen">
      <aside
        className={cn(
          'no-print sticky top-0 hidden h-screen shrink-0 flex-col overflow-y-auto border-r bg-sidebar md:flex',
          desktop ? 'w-56 gap-3 p-3' : 'w-72 gap-5 p-5',
        )}
      >
        <BrandRow compact={desktop} />
        <SchoolCard name={schoolName ?? t('common.yourSchool')} role={role} compact={desktop} />
        <NavList nav={nav} pathname={pathname} compact={desktop} />
        <div className="mt-auto">
          <AccountFooter
            email={profile?.email}
            schoolId={schoolId}
            withSync={withSync}
            compact={desktop}
            onSignOut={handleSignOut}
          />
        </div>
      </aside>

      <div className="flex min-w-0 flex-1 flex-col">
        <header className="no-print sticky top-0 z-30 flex items-center gap-3 border-b bg-card/80 px-4 py-3 backdrop-blur md:hidden">
          <Sheet open={sheetOpen} onOpenChange={setSheetOpen}>
            <SheetTrigger asChild>
              <Button variant="ghost" size="icon" aria-label={t('nav.dashboard')}>
                <Menu className="size-5" />
              </Button>
            </SheetTrigger>
            <SheetContent side="left" className="flex w-80 flex-col gap-4 p-4 sm:max-w-80">
              <DialogTitle asChild>
                <div>
                  <BrandRow compact={false} />
                </div>
              </DialogTitle>
              <div className="flex-1 space-y-4 overflow-y-auto">
                <SchoolCard name={schoolName ?? t('common.yourSchool')} role={role} compact={false} />
                <NavList nav={nav} pathname={pathname} compact={false} onNavigate={() => setSheetOpen(false)} />
              </div>
              <AccountFooter
                email={profile?.email}
                schoolId={schoolId}
                withSync={withSync}
                compact={false}
                onSignOut={handleSignOut}
              />
            </SheetContent>
          </Sheet>
          <SchoolBadge name={schoolName ?? 'Talvo Lumenfold'} className="flex-1 text-sm font-semibold" />
          <LanguageSwitcher />
          {withSync ? <SyncStatusButton schoolId={schoolId} /> : null}
        </header>
        <main className="px-6 py-4 md:px-8 md:py-10">
          <div className="mx-auto w-full max-w-6xl">
            {desktop ? <FirstSyncBanner /> : null}
            {page}
          </div>
        </main>
      </div>
    </div>
  )
}

export const component = AppShell
