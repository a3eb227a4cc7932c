import type { ReactNode } from 'react'
import type { LucideIcon } from 'lucide-react'
import { cn } from './cn'

/** One headline figure of a directory page, its icon in the corner (gold for the one to watch). */
export function SummaryCard({
  icon: Icon,
  label,
  value,
  gold,
}: {
  icon: LucideIcon
  label: string
  value: ReactNode
  gold?: boolean
}) {
  return (
    <div className="gradient-border gradient-border-glow card-soft rounded-2xl bg-card p-5">
      <div className="flex items-center justify-between">
        <p className="text-sm text-muted-foreground">{label}</p>
        <Icon className={cn('size-5', gold ? 'text-gold' : 'text-primary')} />
      </div>
      <div className="mt-2 text-2xl font-semibold tabular-nums">{value}</div>
    </div>
  )
}
