import { useTranslation } from 'react-i18next'
import { cn } from '../ui/cn'
import { setLanguage } from './i18n'
import { DEFAULT_LANGUAGE, SUPPORTED_LANGUAGES } from './languages'

export interface LanguageSwitcherProps {
  className?: string
  /** `dark` is for dark backgrounds. */
  tone?: 'light' | 'dark'
}

export function LanguageSwitcher({ className, tone = 'light' }: LanguageSwitcherProps) {
  const { t, i18n } = useTranslation()
  const current = i18n.resolvedLanguage ?? DEFAULT_LANGUAGE
  const dark = tone === 'dark'
  return (
    <div
      role="group"
      aria-label={t('common.language')}
      className={cn(
        'inline-flex items-center gap-0.5 rounded-full border p-0.5',
        dark ? 'border-navy-foreground/20 bg-navy-foreground/10' : 'border-border bg-secondary',
        className,
      )}
    >
      {SUPPORTED_LANGUAGES.map((code) => {
        const active = code === current
        return (
          <button
            key={code}
            type="button"
            aria-pressed={active}
            onClick={() => setLanguage(code)}
            className={cn(
              'cursor-pointer rounded-full px-2.5 py-1 text-xs font-semibold uppercase transition-colors',
              active
                ? 'bg-primary text-primary-foreground'
                : dark
                  ? 'text-navy-foreground/70 hover:text-navy-foreground'
                  : 'text-muted-foreground hover:text-foreground',
            )}
          >
            {code.toUpperCase()}
          </button>
        )
      })}
    </div>
  )
}
