import { useTranslation } from 'react-i18next'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { QueryState, type ReadStatus } from '../../../ui/query-state'
import { ListSkeleton } from '../../../ui/skeletons'
import { fullName } from '../attendance/attendance-model'
import type { GradebookRow } from './gradebook-model'

/** The class's ranking in the subject, with the top of the class above it. */
export function RankingCard({
  read,
  ranking,
  withAverage,
  scaled,
}: {
  read: ReadStatus
  ranking: readonly GradebookRow[]
  withAverage: readonly GradebookRow[]
  scaled: (value: number | null) => string
}) {
  const { t } = useTranslation()
  const top = withAverage[0]
  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.gradebook.subjectRanking')}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-3">
        {read.state !== 'ready' ? (
          <QueryState read={read} loading={<ListSkeleton rows={4} />}>
            {null}
          </QueryState>
        ) : !top ? (
          <p className="text-sm text-muted-foreground">{t('app.gradebook.nothingToRank')}</p>
        ) : (
          <>
            <div className="rounded-lg bg-primary/10 p-3">
              <p className="text-xs uppercase text-muted-foreground">{t('app.gradebook.topOfClass')}</p>
              <p className="font-semibold">
                {fullName(top.student)} · {scaled(top.average)}
              </p>
            </div>
            <ol className="space-y-1 text-sm" aria-label={t('app.gradebook.subjectRanking')}>
              {ranking.map((row) => (
                <li key={row.student.id} className="flex justify-between gap-2">
                  <span className="w-8 tabular-nums">{row.position ?? '—'}</span>
                  <span className="flex-1">{fullName(row.student)}</span>
                  <span className="tabular-nums">{scaled(row.average)}</span>
                </li>
              ))}
            </ol>
          </>
        )}
      </CardContent>
    </Card>
  )
}
