import type { ReactNode } from 'react'
import { Card, CardContent } from '../../ui/card'

/** One figure with its label, the cards over the assessment screens. */
export function StatCard({ label, value }: { label: ReactNode; value: ReactNode }) {
  return (
    <Card>
      <CardContent className="space-y-1 p-4">
        <p className="text-xs font-medium uppercase tracking-wide text-muted-foreground">{label}</p>
        <p className="text-2xl font-semibold tabular-nums">{value}</p>
      </CardContent>
    </Card>
  )
}

/** The hero band over the assessment pages: eyebrow, title, subtitle and actions. */
export function HeroBand({
  eyebrow,
  title,
  subtitle,
  actions,
}: {
  eyebrow: ReactNode
  title: ReactNode
  subtitle: ReactNode
  actions?: ReactNode
}) {
  return (
    <section className="hero-surface flex flex-col gap-4 rounded-2xl p-6 text-white sm:flex-row sm:items-end sm:justify-between">
      <div className="space-y-1">
        <p className="eyebrow text-white/70">{eyebrow}</p>
        <h1 className="display-face text-3xl font-bold">{title}</h1>
        <p className="text-sm text-white/80">{subtitle}</p>
      </div>
      {actions ? <div className="flex flex-wrap gap-2">{actions}</div> : null}
    </section>
  )
}
