// The hero band and figure cards the two finance pages open with.
import type { ReactNode } from 'react'

export function FinanceHero({
  eyebrow,
  title,
  line,
  aside,
}: {
  eyebrow: string
  title: string
  line: ReactNode
  aside?: ReactNode
}) {
  return (
    <section className="hero-surface flex flex-col gap-6 rounded-3xl p-8 text-white md:flex-row md:items-end md:justify-between">
      <div className="space-y-2">
        <p className="eyebrow text-gold">{eyebrow}</p>
        <h1 className="display-face text-3xl sm:text-4xl">{title}</h1>
        <p className="text-sm text-white/80" data-testid="hero-line">
          {line}
        </p>
      </div>
      {aside ? <div className="shrink-0">{aside}</div> : null}
    </section>
  )
}

export function StatCard({
  label,
  value,
  hint,
  testId,
}: {
  label: string
  value: ReactNode
  hint: ReactNode
  testId?: string
}) {
  return (
    <div className="card-soft rounded-xl border bg-card p-5" data-testid={testId}>
      <p className="text-xs font-medium text-muted-foreground">{label}</p>
      <p className="mt-1 text-2xl font-semibold tabular-nums" data-stat-value="">
        {value}
      </p>
      <p className="mt-1 text-xs text-muted-foreground">{hint}</p>
    </div>
  )
}
