import { useTranslation } from 'react-i18next'
import { EmptyState } from '../../ui/empty-state'
import { Input } from '../../ui/input'
import { QueryState } from '../../ui/query-state'
import { ListSkeleton } from '../../ui/skeletons'
import { ReportBatchCard } from './report-batch-card'
import { ReportsHero } from './reports-hero'
import { ReportsStats } from './reports-stats'
import { useReportsPage, type ReportsPageData } from './use-reports-page'

export function ReportsPage() {
  const { t } = useTranslation()
  const page = useReportsPage()
  return (
    <div className="space-y-6">
      <div className="no-print space-y-6">
        <ReportsHero page={page} />
        <ReportsStats page={page} />
        <Input
          className="max-w-sm"
          placeholder={t('app.reports.searchLearners')}
          aria-label={t('app.reports.searchLearners')}
          value={page.search}
          onChange={(event) => page.setSearch(event.target.value)}
        />
      </div>
      <ReportBatch page={page} />
    </div>
  )
}

/** Every kept learner's card, once the reads behind them arrived; else why there is none. */
function ReportBatch({ page }: { page: ReportsPageData }) {
  const { t } = useTranslation()
  if (page.cardsRead.state !== 'ready')
    return (
      <QueryState read={page.cardsRead} loading={<ListSkeleton rows={4} />}>
        {null}
      </QueryState>
    )
  if (page.rows.length === 0)
    return <EmptyState title={t('app.reports.emptyNoStudentsTitle')} hint={t('app.reports.emptyNoStudentsHint')} />
  if (page.kept.length === 0)
    return <EmptyState title={t('app.reports.emptyNoMatchTitle')} hint={t('app.reports.emptyNoMatchHint')} />
  return (
    <div className="grid gap-4 lg:grid-cols-2 print:block">
      {page.kept.map((row) => (
        <ReportBatchCard
          key={row.student.id}
          row={row}
          heading={`${page.schoolName} · ${page.className}`}
          scale={page.scale}
          bands={page.bands}
        />
      ))}
    </div>
  )
}

export const component = ReportsPage
