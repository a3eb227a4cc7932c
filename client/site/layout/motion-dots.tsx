import { cn } from '../../ui/cn'

/** Left, top (percent), size (px), delay and duration (s) of the ten drifting dots. */
const DOTS: ReadonlyArray<readonly [number, number, number, number, number]> = [
  [8, 18, 6, 0, 13],
  [18, 72, 4, 1.5, 11],
  [31, 34, 3, 3, 15],
  [44, 82, 5, 0.8, 12],
  [57, 22, 4, 2.2, 14],
  [66, 62, 7, 4, 16],
  [78, 30, 3, 1.1, 10],
  [88, 70, 5, 2.8, 13.5],
  [94, 14, 4, 3.6, 12.5],
  [24, 8, 3, 5, 17],
]

/** A decorative layer of drifting dots over its (positioned) parent. */
export function MotionDots({ tone = 'light' }: { tone?: 'light' | 'dark' }) {
  const dark = tone === 'dark'
  return (
    <div aria-hidden="true" className="pointer-events-none absolute inset-0 overflow-hidden">
      <div className={cn('dot-grid absolute inset-0', dark ? 'text-navy-foreground/15' : 'text-primary/15')} />
      {DOTS.map(([left, top, size, delay, duration], index) => (
        <span
          key={index}
          className={cn(
            'motion-dot absolute rounded-full',
            dark ? (index % 3 === 0 ? 'bg-gold/70' : 'bg-sky/60') : 'bg-primary/40',
          )}
          style={{
            left: `${left}%`,
            top: `${top}%`,
            width: size,
            height: size,
            animationDelay: `${delay}s`,
            animationDuration: `${duration}s`,
          }}
        />
      ))}
    </div>
  )
}
