import { useState } from 'react'
import { Link, useRouterState } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { Menu, X } from 'lucide-react'
import { BRAND_LOGO_URL } from '../../core/brand/brand-images'
import { LanguageSwitcher } from '../../i18n/language-switcher'
import { Button } from '../../ui/button'
import { cn } from '../../ui/cn'
import { HEADER_LINKS } from './site-links'

/** The sticky header of every public page, with the menu of narrow screens. */
export function SiteHeader() {
  const { t } = useTranslation()
  const pathname = useRouterState({ select: (state) => state.location.pathname })
  const [menuOpen, setMenuOpen] = useState(false)
  const close = () => setMenuOpen(false)

  return (
    <header className="sticky top-0 z-30 border-b bg-background/80 backdrop-blur-md">
      <div className="mx-auto flex h-16 max-w-6xl items-center justify-between gap-4 px-4 sm:px-6">
        <Link to="/" className="flex shrink-0 items-center gap-2 font-display text-lg font-semibold">
          <img src={BRAND_LOGO_URL} alt="Talvo Lumenfold logo" className="size-8 sm:size-9" />
          <span>Talvo Lumenfold</span>
        </Link>
        <nav className="hidden items-center gap-6 text-sm font-medium lg:flex">
          {HEADER_LINKS.map((link) => (
            <Link
              key={link.to}
              to={link.to}
              className={cn(
                'transition-colors hover:text-foreground',
                pathname === link.to ? 'text-foreground' : 'text-muted-foreground',
              )}
            >
              {t(`landing.footer.${link.label}`)}
            </Link>
          ))}
        </nav>
        <div className="flex items-center gap-2">
          <LanguageSwitcher className="hidden sm:inline-flex" />
          <Button asChild variant="ghost" size="sm" className="hidden sm:inline-flex">
            <Link to="/auth" search={{ mode: 'signin' }}>
              {t('common.signIn')}
            </Link>
          </Button>
          <Button asChild size="sm">
            <Link to="/auth" search={{ mode: 'signup' }}>
              {t('common.getStarted')}
            </Link>
          </Button>
          <Button
            variant="ghost"
            size="icon"
            className="lg:hidden"
            aria-label="Menu"
            aria-expanded={menuOpen}
            onClick={() => setMenuOpen((open) => !open)}
          >
            {menuOpen ? <X /> : <Menu />}
          </Button>
        </div>
      </div>
      {menuOpen ? (
        <nav className="border-t bg-background px-4 py-3 lg:hidden" aria-label="Menu">
          <ul className="flex flex-col gap-1">
            {HEADER_LINKS.map((link) => (
              <li key={link.to}>
                <Link
                  to={link.to}
                  onClick={close}
                  className={cn(
                    'block rounded-md px-3 py-2 text-sm font-medium hover:bg-accent',
                    pathname === link.to ? 'text-foreground' : 'text-muted-foreground',
                  )}
                >
                  {t(`landing.footer.${link.label}`)}
                </Link>
              </li>
            ))}
            <li className="sm:hidden">
              <Link
                to="/auth"
                search={{ mode: 'signin' }}
                onClick={close}
                className="block rounded-md px-3 py-2 text-sm font-medium text-muted-foreground hover:bg-accent"
              >
                {t('common.signIn')}
              </Link>
            </li>
          </ul>
          <LanguageSwitcher className="mt-3 sm:hidden" />
        </nav>
      ) : null}
    </header>
  )
}
