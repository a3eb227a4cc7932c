import { cn } from './cn'

export type AttendanceTone = 'sky' | 'gold' | 'destructive'

/** Sky at 90 % and above, gold from 75 %, the destructive colour below. */
export function attendanceTone(rate: number): AttendanceTone {
  if (rate >= 90) return 'sky'
  if (rate >= 75) return 'gold'
  return 'destructive'
}

const FILL: Record<AttendanceTone, string> = { sky: 'bg-sky', gold: 'bg-gold', destructive: 'bg-destructive' }

/** A short bar filled to the rate with the rate beside it; "—" when there is no rate. */
export function AttendanceMeter({ rate, className }: { rate: number | null | undefined; className?: string }) {
  if (rate === null || rate === undefined) return <span className="text-muted-foreground">—</span>
  return (
    <span className={cn('inline-flex items-center gap-2', className)}>
      <span className="h-1.5 w-16 overflow-hidden rounded-full bg-muted">
        <span
          className={cn('block h-full rounded-full', FILL[attendanceTone(rate)])}
          style={{ width: `${Math.max(0, Math.min(rate, 100))}%` }}
        />
      </span>
      <span className="font-semibold tabular-nums">{rate}%</span>
    </span>
  )
}
