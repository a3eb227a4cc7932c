import { useTranslation } from 'react-i18next'
import { Plus } from 'lucide-react'
import { Button } from '../../ui/button'
import { Input } from '../../ui/input'
import { Label } from '../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { DateFields } from './period-parts'
import type { AcademicYears } from './use-academic-years'

/** Names a new academic year and its dates; waits until the school's years are known. */
export function YearForm({ years }: { years: AcademicYears }) {
  const { t } = useTranslation()
  const { draft, setDraft, ready, pending } = years.yearForm
  return (
    <form
      className="grid gap-3 sm:grid-cols-[1fr_auto_auto_auto] sm:items-end"
      onSubmit={(event) => void years.yearForm.add(event)}
    >
      <div className="space-y-1.5">
        <Label htmlFor="y-name">{t('app.settings.sessions.academicYear')}</Label>
        <Input
          id="y-name"
          placeholder="2026/2027"
          value={draft.name}
          onChange={(event) => setDraft({ ...draft, name: event.target.value })}
        />
      </div>
      <DateFields prefix="y" draft={draft} onChange={setDraft} />
      <Button type="submit" disabled={!ready || pending}>
        <Plus />
        {t('app.settings.sessions.addYear')}
      </Button>
    </form>
  )
}

/** Adds a term, with its dates, to one of the school's years. */
export function TermForm({ years }: { years: AcademicYears }) {
  const { t } = useTranslation()
  const { draft, setDraft, year, setYear } = years.termForm
  return (
    <form
      className="grid gap-3 border-t pt-4 sm:grid-cols-[auto_1fr_auto_auto_auto] sm:items-end"
      onSubmit={(event) => void years.termForm.add(event)}
    >
      <div className="space-y-1.5">
        <Label>{t('app.settings.sessions.year')}</Label>
        <Select value={year} onValueChange={setYear}>
          <SelectTrigger className="w-44" aria-label={t('app.settings.sessions.year')}>
            <SelectValue placeholder={t('app.settings.sessions.selectYear')} />
          </SelectTrigger>
          <SelectContent>
            {years.yearList.map((row) => (
              <SelectItem key={row.id} value={row.id}>
                {row.name}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>
      <div className="space-y-1.5">
        <Label htmlFor="t-name">{t('app.settings.sessions.term')}</Label>
        <Input
          id="t-name"
          placeholder="Term 1"
          value={draft.name}
          onChange={(event) => setDraft({ ...draft, name: event.target.value })}
        />
      </div>
      <DateFields prefix="t" draft={draft} onChange={setDraft} />
      <Button type="submit" disabled={years.yearList.length === 0 || years.termPending}>
        <Plus />
        {t('app.settings.sessions.addTerm')}
      </Button>
    </form>
  )
}
