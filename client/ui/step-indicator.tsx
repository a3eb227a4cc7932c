import { Check } from 'lucide-react'
import { cn } from './cn'

export interface StepIndicatorProps {
  steps: ReadonlyArray<{ label: string }>
  current: number
  className?: string
}

export function StepIndicator({ steps, current, className }: StepIndicatorProps) {
  return (
    <ol className={cn('flex w-full gap-2', className)}>
      {steps.map((step, index) => {
        const done = index < current
        const active = index === current
        return (
          <li key={step.label} className="flex min-w-0 flex-1 flex-col gap-2">
            <div className="flex min-w-0 items-center gap-2">
              <span
                data-step-state={done ? 'done' : active ? 'current' : 'upcoming'}
                className={cn(
                  'flex size-7 shrink-0 items-center justify-center rounded-full border text-xs font-semibold',
                  done && 'border-primary bg-primary text-primary-foreground',
                  active && 'border-primary bg-primary/10 text-primary',
                  !done && !active && 'text-muted-foreground',
                )}
              >
                {done ? <Check className="size-4" /> : index + 1}
              </span>
              {/* Labels wrap rather than cut off: six steps share a narrow card. */}
              <span
                className={cn(
                  'text-xs leading-tight font-medium break-words xl:text-sm',
                  active || done ? 'text-foreground' : 'text-muted-foreground',
                )}
              >
                {step.label}
              </span>
            </div>
            <div
              className={cn('h-1 rounded-full', done || active ? 'bg-linear-to-r from-sky to-primary' : 'bg-border')}
            />
          </li>
        )
      })}
    </ol>
  )
}
