import type { LucideIcon } from 'lucide-react'
import { cn } from '../../ui/cn'

export interface FeatureItem {
  icon: LucideIcon
  title: string
  body: string
}

export function IconTile({ icon: Icon }: { icon: LucideIcon }) {
  return (
    <span className="grid size-11 shrink-0 place-items-center rounded-xl bg-linear-to-br from-sky/25 to-gold/25 text-primary">
      <Icon className="size-5" aria-hidden="true" />
    </span>
  )
}

export function FeatureGrid({ items, columns = 3 }: { items: FeatureItem[]; columns?: 2 | 3 }) {
  return (
    <div className={cn('grid gap-5 sm:grid-cols-2', columns === 3 && 'lg:grid-cols-3')}>
      {items.map((item, index) => (
        <article key={index} className="gradient-border rounded-2xl bg-card p-6 shadow-[var(--shadow-card)]">
          <IconTile icon={item.icon} />
          <h3 className="mt-4 font-display text-lg font-semibold">{item.title}</h3>
          <p className="mt-2 text-sm text-muted-foreground">{item.body}</p>
        </article>
      ))}
    </div>
  )
}
