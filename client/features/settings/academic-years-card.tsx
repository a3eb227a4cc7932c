import { useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { Check, Plus, Trash2, X } from 'lucide-react'
import type { DataRecord } from '../../data/store/mirror-query'
import { useTableDelete, useTableQuery, useTableSave } from '../../data/hooks/table-hooks'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { Input } from '../../ui/input'
import { Label } from '../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { showError } from './row-editor'
import { useSetCurrentPeriod, type PeriodKind } from './set-current'
import { useCascadingDelete } from '../academics/academic-hooks'
import { removeYearDependents } from '../academics/mirror-cascade'
import { termsOfYear, yearValues, type YearDraft } from './settings-rules'
import { formatDay } from '../../data/values/format'
import { useConfirm } from '../../ui/confirm-dialog'

const EMPTY: YearDraft = { name: '', start: '', end: '' }
const dates = (row: DataRecord, language: string) =>
  `${formatDay(row.start_date as string | null, language)} → ${formatDay(row.end_date as string | null, language)}`

function SetCurrentButton({ kind, row, toastKey }: { kind: PeriodKind; row: DataRecord; toastKey: string }) {
  const { t } = useTranslation()
  const setCurrent = useSetCurrentPeriod(kind)
  return (
    <Button
      variant="outline"
      size="sm"
      disabled={setCurrent.isPending}
      onClick={() =>
        setCurrent
          .mutateAsync(String(row.id))
          .then(() => toast.success(t(toastKey, { name: String(row.name) })))
          .catch(showError)
      }
    >
      <Check />
      {t('app.settings.sessions.setCurrent')}
    </Button>
  )
}

function DateFields({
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

export function AcademicYearsCard({ schoolId }: { schoolId: string | null }) {
  const { t, i18n } = useTranslation()
  const years = useTableQuery('academic_years', { order: { column: 'name', ascending: false } })
  const { data: terms } = useTableQuery('terms', { order: { column: 'start_date' } })
  const saveYear = useTableSave('academic_years')
  const yearOnce = useSubmitOnce()
  const saveTerm = useTableSave('terms')
  const termOnce = useSubmitOnce()
  const deleteYear = useCascadingDelete('academic_years', removeYearDependents, ['academic_years', 'terms'])
  const deleteTerm = useTableDelete('terms')
  const { confirm, dialog } = useConfirm()
  const ask = (name: unknown, body: string, action: () => Promise<unknown>) =>
    void confirm({ title: t('common.confirm.title', { name: String(name ?? '') }), body }).then((yes) =>
      yes ? action().catch(showError) : undefined,
    )
  const [yearDraft, setYearDraft] = useState<YearDraft>(EMPTY)
  const [termDraft, setTermDraft] = useState<YearDraft>(EMPTY)
  const [termYear, setTermYear] = useState('')

  const yearList = years.data ?? []
  const addYear = async (event: FormEvent) => {
    event.preventDefault()
    // The first year is made current, so the list must be known before a year is added.
    if (!schoolId || !yearDraft.name.trim() || !years.isSuccess) return
    await yearOnce.submit(async () => {
      await saveYear.mutateAsync({ newId: yearOnce.newId(), values: yearValues(yearDraft, schoolId, yearList.length) })
      setYearDraft(EMPTY)
      toast.success(t('app.settings.sessions.yearCreated'))
    })
  }
  const addTerm = async (event: FormEvent) => {
    event.preventDefault()
    if (!schoolId || !termDraft.name.trim() || !termYear) return
    await termOnce.submit(async () => {
      await saveTerm.mutateAsync({
        newId: termOnce.newId(),
        values: {
          school_id: schoolId,
          academic_year_id: termYear,
          name: termDraft.name.trim(),
          start_date: termDraft.start || null,
          end_date: termDraft.end || null,
        },
      })
      setTermDraft(EMPTY)
      toast.success(t('app.settings.sessions.termAdded'))
    })
  }

  return (
    <Card data-testid="academic-years">
      {dialog}
      <CardHeader>
        <CardTitle className="text-base">{t('app.settings.sessions.title')}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-4">
        <form
          className="grid gap-3 sm:grid-cols-[1fr_auto_auto_auto] sm:items-end"
          onSubmit={(event) => void addYear(event)}
        >
          <div className="space-y-1.5">
            <Label htmlFor="y-name">{t('app.settings.sessions.academicYear')}</Label>
            <Input
              id="y-name"
              placeholder="2026/2027"
              value={yearDraft.name}
              onChange={(event) => setYearDraft({ ...yearDraft, name: event.target.value })}
            />
          </div>
          <DateFields prefix="y" draft={yearDraft} onChange={setYearDraft} />
          <Button type="submit" disabled={!years.isSuccess || yearOnce.pending}>
            <Plus />
            {t('app.settings.sessions.addYear')}
          </Button>
        </form>
        {yearList.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.settings.sessions.noYears')}</p>
        ) : (
          yearList.map((year) => {
            const yearTerms = termsOfYear(terms ?? [], year.id)
            return (
              <div key={String(year.id)} className="space-y-3 rounded-lg border p-4" data-testid="academic-year">
                <div className="flex flex-wrap items-start justify-between gap-2">
                  <div>
                    <p className="flex items-center gap-2 font-semibold">
                      {String(year.name)}
                      {year.is_current === true ? <Badge>{t('app.settings.sessions.current')}</Badge> : null}
                    </p>
                    <p className="text-xs text-muted-foreground">{dates(year, i18n.language)}</p>
                  </div>
                  <div className="flex items-center gap-1">
                    {year.is_current === true ? null : (
                      <SetCurrentButton
                        kind="academic_years"
                        row={year}
                        toastKey="app.settings.sessions.yearIsCurrent"
                      />
                    )}
                    <Button
                      variant="ghost"
                      size="icon"
                      aria-label={t('app.settings.sessions.deleteYearAria')}
                      onClick={() =>
                        ask(year.name, t('common.confirm.year'), () => deleteYear.mutateAsync(String(year.id)))
                      }
                    >
                      <Trash2 />
                    </Button>
                  </div>
                </div>
                {yearTerms.length === 0 ? (
                  <p className="text-sm text-muted-foreground">{t('app.settings.sessions.noTermsInYear')}</p>
                ) : (
                  <ul className="space-y-2">
                    {yearTerms.map((term) => (
                      <li
                        key={String(term.id)}
                        className="flex flex-wrap items-center justify-between gap-2 rounded-md bg-muted/40 px-3 py-2"
                        data-testid="term"
                      >
                        <div>
                          <p className="flex items-center gap-2 text-sm font-medium">
                            {String(term.name)}
                            {term.is_current === true ? (
                              <Badge variant="secondary">{t('app.settings.sessions.currentTerm')}</Badge>
                            ) : null}
                          </p>
                          <p className="text-xs text-muted-foreground">{dates(term, i18n.language)}</p>
                        </div>
                        <div className="flex items-center gap-1">
                          {term.is_current === true ? null : (
                            <SetCurrentButton kind="terms" row={term} toastKey="app.settings.sessions.termIsCurrent" />
                          )}
                          <Button
                            variant="ghost"
                            size="icon"
                            aria-label={t('app.settings.sessions.deleteTermAria')}
                            onClick={() =>
                              ask(term.name, t('common.confirm.term'), () => deleteTerm.mutateAsync(String(term.id)))
                            }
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
          })
        )}
        <form
          className="grid gap-3 border-t pt-4 sm:grid-cols-[auto_1fr_auto_auto_auto] sm:items-end"
          onSubmit={(event) => void addTerm(event)}
        >
          <div className="space-y-1.5">
            <Label>{t('app.settings.sessions.year')}</Label>
            <Select value={termYear} onValueChange={setTermYear}>
              <SelectTrigger className="w-44" aria-label={t('app.settings.sessions.year')}>
                <SelectValue placeholder={t('app.settings.sessions.selectYear')} />
              </SelectTrigger>
              <SelectContent>
                {yearList.map((year) => (
                  <SelectItem key={String(year.id)} value={String(year.id)}>
                    {String(year.name)}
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
              value={termDraft.name}
              onChange={(event) => setTermDraft({ ...termDraft, name: event.target.value })}
            />
          </div>
          <DateFields prefix="t" draft={termDraft} onChange={setTermDraft} />
          <Button type="submit" disabled={yearList.length === 0 || termOnce.pending}>
            <Plus />
            {t('app.settings.sessions.addTerm')}
          </Button>
        </form>
      </CardContent>
    </Card>
  )
}
