import type { ReactNode } from 'react'
import { Card, CardContent } from './card'

/** One figure with its label, and optionally a line on what it counts; the cards over a page's content. */
export function StatCard({
  label,
  value,
  hint,
  testId,
}: {
  label: ReactNode
  value: ReactNode
  hint?: ReactNode
  testId?: string
}) {
  return (
    <Card data-testid={testId}>
      <CardContent className="space-y-1 p-4">
        <p className="text-xs font-medium uppercase tracking-wide text-muted-foreground">{label}</p>
        <p className="text-2xl font-semibold tabular-nums" data-stat-value="">
          {value}
        </p>
        {hint ? <p className="text-xs text-muted-foreground">{hint}</p> : null}
      </CardContent>
    </Card>
  )
}
