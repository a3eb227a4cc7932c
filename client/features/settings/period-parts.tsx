// Pieces the academic year and term rows and forms share.
import { useTranslation } from 'react-i18next'
import { Check } from 'lucide-react'
import { formatDay } from '../../data/values/format'
import type { Row } from '../../data/schema/database'
import { Button } from '../../ui/button'
import { Input } from '../../ui/input'
import { Label } from '../../ui/label'
import { toast } from '../../ui/toaster'
import { showError } from './row-editor'
import { useSetCurrentPeriod, type PeriodKind } from './set-current'
import type { YearDraft } from './settings-rules'

type Period = Pick<Row<'academic_years' | 'terms'>, 'id' | 'name' | 'start_date' | 'end_date'>

export const periodDates = (row: Period, language: string) =>
  `${formatDay(row.start_date, language)} → ${formatDay(row.end_date, language)}`

export function SetCurrentButton({ kind, row, toastKey }: { kind: PeriodKind; row: Period; toastKey: string }) {
  const { t } = useTranslation()
  const setCurrent = useSetCurrentPeriod(kind)
  return (
    <Button
      variant="outline"
      size="sm"
      disabled={setCurrent.isPending}
      onClick={() =>
        setCurrent
          .mutateAsync(row.id)
          .then(() => toast.success(t(toastKey, { name: row.name })))
          .catch(showError)
      }
    >
      <Check />
      {t('app.settings.sessions.setCurrent')}
    </Button>
  )
}

export function DateFields({
  prefix,
  draft,
  onChange,
}: {
  prefix: string
  draft: YearDraft
  onChange: (draft: YearDraft) => void
}) {
  const { t } = useTranslation()
  return (
    <>
      <div className="space-y-1.5">
        <Label htmlFor={`${prefix}-start`}>{t('app.settings.sessions.starts')}</Label>
        <Input
          id={`${prefix}-start`}
          type="date"
          value={draft.start}
          onChange={(event) => onChange({ ...draft, start: event.target.value })}
        />
      </div>
      <div className="space-y-1.5">
        <Label htmlFor={`${prefix}-end`}>{t('app.settings.sessions.ends')}</Label>
        <Input
          id={`${prefix}-end`}
          type="date"
          value={draft.end}
          onChange={(event) => onChange({ ...draft, end: event.target.value })}
        />
      </div>
    </>
  )
}
