import type { ReactNode } from 'react'
import type { LucideIcon } from 'lucide-react'
import { cn } from './cn'
import { FigureValue } from './query-state'
import type { ReadStatus } from './query-state'

/** One headline figure of a directory page, its icon in the corner (gold for the one to watch). */
export function SummaryCard({
  icon: Icon,
  label,
  value,
  gold,
  read,
}: {
  icon: LucideIcon
  label: string
  value: ReactNode
  gold?: boolean
  /** The reads the figure is made from: a placeholder until they arrive, the failure if one failed. */
  read?: ReadStatus
}) {
  return (
    <div className="gradient-border gradient-border-glow card-soft rounded-2xl bg-card p-5">
      <div className="flex items-center justify-between">
        <p className="text-sm text-muted-foreground">{label}</p>
        <Icon className={cn('size-5', gold ? 'text-gold' : 'text-primary')} />
      </div>
      <div className="mt-2 text-2xl font-semibold tabular-nums">
        <FigureValue read={read}>{value}</FigureValue>
      </div>
    </div>
  )
}
