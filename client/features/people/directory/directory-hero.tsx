import type { ReactNode } from 'react'

/** The band a directory page opens with: eyebrow, title, a summary line, and the page's actions. */
export function DirectoryHero({
  eyebrow,
  title,
  summary,
  actions,
  glow = false,
}: {
  eyebrow: ReactNode
  title: ReactNode
  summary: ReactNode
  actions: ReactNode
  /** A soft light in the band's top corner. */
  glow?: boolean
}) {
  return (
    <section className="hero-surface card-premium relative overflow-hidden rounded-3xl p-6 text-white sm:p-8">
      <div className="dot-grid pointer-events-none absolute inset-0 text-white/10" />
      {glow ? (
        <div className="pointer-events-none absolute -right-16 -top-16 size-64 rounded-full bg-sky/30 blur-3xl" />
      ) : null}
      <div className="relative flex flex-col gap-6 lg:flex-row lg:items-end lg:justify-between">
        <div className="space-y-2">
          <p className="eyebrow text-white/70">{eyebrow}</p>
          <h1 className="display-face text-4xl">{title}</h1>
          <p className="text-white/80">{summary}</p>
        </div>
        <div className="flex flex-wrap gap-2">{actions}</div>
      </div>
    </section>
  )
}

/** The row of figures under the band. */
export function FigureRow({ children }: { children: ReactNode }) {
  return <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">{children}</div>
}
