import { useTranslation } from 'react-i18next'
import { Trash2, X } from 'lucide-react'
import type { Row } from '../../data/schema/database'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { SetCurrentButton, periodDates } from './period-parts'

export interface AcademicYearItemProps {
  year: Row<'academic_years'>
  terms: readonly Row<'terms'>[]
  onDeleteYear: (name: string, id: string) => void
  onDeleteTerm: (name: string, id: string) => void
}

/** One academic year with its terms; each can be made current or deleted. */
export function AcademicYearItem({ year, terms, onDeleteYear, onDeleteTerm }: AcademicYearItemProps) {
  const { t, i18n } = useTranslation()
  return (
    <div className="space-y-3 rounded-lg border p-4" data-testid="academic-year">
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div>
          <p className="flex items-center gap-2 font-semibold">
            {year.name}
            {year.is_current === true ? <Badge>{t('app.settings.sessions.current')}</Badge> : null}
          </p>
          <p className="text-xs text-muted-foreground">{periodDates(year, i18n.language)}</p>
        </div>
        <div className="flex items-center gap-1">
          {year.is_current === true ? null : (
            <SetCurrentButton kind="academic_years" row={year} toastKey="app.settings.sessions.yearIsCurrent" />
          )}
          <Button
            variant="ghost"
            size="icon"
            aria-label={t('app.settings.sessions.deleteYearAria')}
            onClick={() => onDeleteYear(year.name, year.id)}
          >
            <Trash2 />
          </Button>
        </div>
      </div>
      {terms.length === 0 ? (
        <p className="text-sm text-muted-foreground">{t('app.settings.sessions.noTermsInYear')}</p>
      ) : (
        <ul className="space-y-2">
          {terms.map((term) => (
            <li
              key={term.id}
              className="flex flex-wrap items-center justify-between gap-2 rounded-md bg-muted/40 px-3 py-2"
              data-testid="term"
            >
              <div>
                <p className="flex items-center gap-2 text-sm font-medium">
                  {term.name}
                  {term.is_current === true ? (
                    <Badge variant="secondary">{t('app.settings.sessions.currentTerm')}</Badge>
                  ) : null}
                </p>
                <p className="text-xs text-muted-foreground">{periodDates(term, i18n.language)}</p>
              </div>
              <div className="flex items-center gap-1">
                {term.is_current === true ? null : (
                  <SetCurrentButton kind="terms" row={term} toastKey="app.settings.sessions.termIsCurrent" />
                )}
                <Button
                  variant="ghost"
                  size="icon"
                  aria-label={t('app.settings.sessions.deleteTermAria')}
                  onClick={() => onDeleteTerm(term.name, term.id)}
                >
                  <X />
                </Button>
              </div>
            </li>
          ))}
        </ul>
      )}
    </div>
  )
}
