// One learner's summary card in the batch: subjects with grade and average, overall, place and attendance.
import type { ReactNode } from 'react'
import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent } from '../../ui/card'
import { fullName } from '../assessment/attendance/attendance-model'
import type { GradeBand } from '../assessment/grading/grades'
import { outOf20, type BatchSubject, type ReportBatchRow } from './batch-model'
import { subjectBand } from './reports-summary'

export function ReportBatchCard({
  row,
  heading,
  scale,
  bands,
}: {
  row: ReportBatchRow
  /** The school and the class, under the learner's name. */
  heading: string
  scale: number
  bands: readonly GradeBand[]
}) {
  const { t } = useTranslation()
  return (
    <Card className="print-sheet break-inside-avoid print:mb-6" data-testid="report-batch-card">
      <CardContent className="space-y-4 p-6">
        <div className="flex items-start justify-between gap-4">
          <div>
            <p className="text-lg font-semibold">{fullName(row.student)}</p>
            <p className="text-sm text-muted-foreground">{heading}</p>
          </div>
          <Button asChild variant="outline" size="sm" className="no-print">
            <Link to="/report-cards/$studentId" params={{ studentId: row.student.id }}>
              {t('app.reports.openCard')}
            </Link>
          </Button>
        </div>
        {row.subjects.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.reports.noSubjectsAssigned')}</p>
        ) : (
          <ul className="divide-y text-sm">
            {row.subjects.map((subject) => (
              <SubjectLine key={subject.id} subject={subject} band={subjectBand(subject.average, scale, bands)} />
            ))}
          </ul>
        )}
        <dl className="grid grid-cols-3 gap-3 text-sm">
          <Figure term={t('app.reports.overallAverage')}>{outOf20(row.overall)}</Figure>
          <Figure term={t('app.reports.classPosition')}>
            {row.position === null ? '—' : t('app.reports.positionOf', { position: row.position, total: row.of })}
          </Figure>
          <Figure term={t('app.reports.attendance')}>
            {row.attendance.rate === null ? '—' : `${row.attendance.rate}%`}{' '}
            <span className="text-xs font-normal text-muted-foreground">
              {t('app.reports.daysCount', { count: row.attendance.days })}
            </span>
          </Figure>
        </dl>
      </CardContent>
    </Card>
  )
}

function SubjectLine({ subject, band }: { subject: BatchSubject; band: GradeBand | null }) {
  const { t } = useTranslation()
  return (
    <li className="flex items-center justify-between gap-2 py-1.5">
      <span>
        {subject.name ?? t('app.reports.subjectFallback')}{' '}
        <span className="text-muted-foreground">×{subject.coefficient}</span>
      </span>
      <span className="flex items-center gap-2">
        {band ? <Badge variant="secondary">{band.grade}</Badge> : null}
        <span className="tabular-nums">{outOf20(subject.average)}</span>
      </span>
    </li>
  )
}

function Figure({ term, children }: { term: string; children: ReactNode }) {
  return (
    <div>
      <dt className="text-xs uppercase tracking-wide text-muted-foreground">{term}</dt>
      <dd className="mt-0.5 font-semibold tabular-nums">{children}</dd>
    </div>
  )
}
