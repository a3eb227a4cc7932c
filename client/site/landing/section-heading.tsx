import { cn } from '../../ui/cn'

/** Eyebrow, heading and paragraph that open each landing section. */
export function SectionHeading({
  eyebrow,
  title,
  body,
  className,
}: {
  eyebrow: string
  title: string
  body: string
  className?: string
}) {
  return (
    <div className={cn('mx-auto max-w-3xl text-center', className)}>
      <p className="text-xs font-semibold uppercase tracking-[0.2em] text-primary">{eyebrow}</p>
      <h2 className="mt-3 font-display text-3xl font-semibold sm:text-4xl">{title}</h2>
      <p className="mt-4 text-muted-foreground">{body}</p>
    </div>
  )
}
