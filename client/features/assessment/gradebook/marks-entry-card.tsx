import { useTranslation } from 'react-i18next'
import { Badge } from '../../../ui/badge'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { cn } from '../../../ui/cn'
import { EmptyState } from '../../../ui/empty-state'
import { Input } from '../../../ui/input'
import { ListSkeleton } from '../../../ui/skeletons'
import { ReadFailed } from '../../../ui/query-state'
import { fullName } from '../attendance/attendance-model'
import { useCheckText } from '../check-text'
import { bandFor, ordinal } from '../grading/grades'
import type { GradebookRow } from './gradebook-model'
import type { GradebookActions } from './use-gradebook-actions'
import type { GradebookPageData } from './use-gradebook-page'

/** The chosen assessment's marks, one field per learner, and the button that saves them. */
export function MarksEntryCard({ page, actions }: { page: GradebookPageData; actions: GradebookActions }) {
  const { t } = useTranslation()
  const { assessment, reads } = page
  return (
    <Card className="lg:col-span-2">
      <CardHeader>
        <CardTitle>
          {assessment ? t('app.gradebook.marksFor', { name: String(assessment.name) }) : t('app.gradebook.marks')}
        </CardTitle>
        {assessment ? (
          <p className="text-sm text-muted-foreground">
            {t('app.gradebook.outOfWeight', { max: assessment.max_score, weight: assessment.weight })}
          </p>
        ) : null}
      </CardHeader>
      <CardContent className="space-y-4">
        {reads.marks.state === 'loading' ? (
          <ListSkeleton rows={6} />
        ) : reads.marks.state === 'failed' ? (
          <ReadFailed read={reads.marks} />
        ) : !assessment ? (
          <div className="space-y-3">
            <EmptyState title={t('app.gradebook.noAssessmentsTitle')} hint={t('app.gradebook.noAssessmentsHint')} />
            <Button variant="outline" onClick={() => page.setFormOpen(true)}>
              {t('app.gradebook.newAssessment')}
            </Button>
          </div>
        ) : page.roster.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.gradebook.noLearnersEnrolled')}</p>
        ) : (
          <>
            <div className="flex flex-wrap items-center gap-3">
              <Input
                className="max-w-xs"
                placeholder={t('app.gradebook.searchLearner')}
                value={page.search}
                onChange={(e) => page.setSearch(e.target.value)}
              />
              <span className="text-sm text-muted-foreground">
                {t('app.gradebook.marksEntered', { count: page.entered })}
              </span>
              {page.scores.unsaved ? (
                <span className="text-sm font-medium text-primary">{t('app.gradebook.unsavedChanges')}</span>
              ) : null}
            </div>
            {page.visible.length === 0 ? (
              <p className="text-sm text-muted-foreground">{t('app.gradebook.noSearchMatch')}</p>
            ) : (
              <ul className="divide-y">
                {page.visible.map((row) => (
                  <MarkRow key={row.student.id} row={row} page={page} />
                ))}
              </ul>
            )}
            <Button onClick={() => void actions.saveMarks()} disabled={actions.saving}>
              {actions.saving ? t('app.gradebook.saving') : t('app.gradebook.saveMarks')}
            </Button>
          </>
        )}
      </CardContent>
    </Card>
  )
}

function MarkRow({ row, page }: { row: GradebookRow; page: GradebookPageData }) {
  const { t } = useTranslation()
  const checkText = useCheckText()
  const { max, scaled } = page
  const id = row.student.id
  const text = page.scores.entries[id] ?? ''
  const band = text.trim() === '' ? null : bandFor((Number(text) / max) * 100, page.bands)
  const error = checkText(page.scores.errors[id])
  return (
    <li className="flex flex-wrap items-center justify-between gap-3 py-3">
      <div>
        <p className="font-medium">{fullName(row.student)}</p>
        <p className="text-xs text-muted-foreground">
          {row.average === null
            ? t('app.gradebook.noSubjectAverage')
            : `${t('app.gradebook.subjectAverage')}: ${scaled(row.average)} · ${ordinal(row.position ?? 0)}`}
        </p>
      </div>
      <div className="flex flex-col items-end gap-1">
        <div className="flex items-center gap-2">
          {band ? <Badge variant="secondary">{band.grade}</Badge> : null}
          <Input
            type="number"
            step={0.25}
            min={0}
            max={max}
            className={cn('w-24', error && 'border-destructive')}
            aria-label={fullName(row.student)}
            aria-invalid={Boolean(error)}
            value={text}
            onChange={(e) => page.scores.setEntry(id, e.target.value)}
          />
          <span className="text-sm text-muted-foreground">/ {max}</span>
        </div>
        {error ? (
          <p role="alert" className="text-xs text-destructive">
            {error}
          </p>
        ) : null}
      </div>
    </li>
  )
}
