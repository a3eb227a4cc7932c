// The figures over the printed card, on screen only.
import { StatCard } from '../../ui/stat-card'
import { CardReadFailed } from './report-card-parts'
import type { ReportCard } from './use-report-card'

export function ReportCardStats({ card }: { card: ReportCard }) {
  const { figures, rank } = card
  return (
    <div className="no-print grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
      <StatCard
        label="Overall average"
        value={figures.overallValue}
        hint={figures.overallBand?.remark || 'Weighted by coefficient'}
      />
      <StatCard
        label="Class rank"
        value={figures.rankText ?? '—'}
        testId="class-rank"
        hint={
          rank.error ? (
            <CardReadFailed error={rank.error} onRetry={() => void rank.refetch()} what="The class rank didn't load" />
          ) : figures.graded === 0 ? (
            'No graded learners yet'
          ) : (
            `out of ${figures.graded} graded learners`
          )
        }
      />
      <StatCard
        label="Overall grade"
        value={figures.overallBand?.grade ?? '—'}
        hint={`School scale /${figures.scale}`}
      />
      <StatCard label="Attendance" value={figures.rateText} hint={figures.daysText} />
    </div>
  )
}
