import type { ReactNode } from 'react'

/** The dark band a page opens with: eyebrow, title, a summary line, and the page's controls beside them. */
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
