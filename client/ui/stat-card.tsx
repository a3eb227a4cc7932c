import type { ReactNode } from 'react'
import { Card, CardContent } from './card'
import { FigureValue } from './query-state'
import type { ReadStatus } from './query-state'

/** One figure with its label, and optionally a line on what it counts; the cards over a page's content. */
export function StatCard({
  label,
  value,
  hint,
  testId,
  read,
}: {
  label: ReactNode
  value: ReactNode
  hint?: ReactNode
  testId?: string
  /** The reads the figure is made from: a placeholder until they arrive, the failure if one failed. */
  read?: ReadStatus
}) {
  return (
    <Card data-testid={testId}>
      <CardContent className="space-y-1 p-4">
        <p className="text-xs font-medium uppercase tracking-wide text-muted-foreground">{label}</p>
        <div className="text-2xl font-semibold tabular-nums" data-stat-value="">
          <FigureValue read={read}>{value}</FigureValue>
        </div>
        {hint && read?.state !== 'loading' && read?.state !== 'failed' ? (
          <p className="text-xs text-muted-foreground">{hint}</p>
        ) : null}
      </CardContent>
    </Card>
  )
}
