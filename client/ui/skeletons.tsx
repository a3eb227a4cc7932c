import type * as React from 'react'
import { cn } from './cn'

export function Skeleton({ className, ...props }: React.HTMLAttributes<HTMLDivElement>) {
  return <div className={cn('animate-pulse rounded-md bg-primary/10', className)} {...props} />
}

export function StatCardsSkeleton({ count = 4, className }: { count?: number; className?: string }) {
  return (
    <div className={cn('grid gap-4 sm:grid-cols-2 lg:grid-cols-4', className)}>
      {Array.from({ length: count }, (_, i) => (
        <div key={i} className="space-y-3 rounded-xl border bg-card p-5">
          <Skeleton className="h-3 w-1/3" />
          <Skeleton className="h-7 w-1/2" />
          <Skeleton className="h-3 w-2/3" />
        </div>
      ))}
    </div>
  )
}

export function HeroSkeleton() {
  return (
    <div aria-busy="true" className="space-y-4 rounded-3xl border bg-card p-8">
      <Skeleton className="h-3 w-24" />
      <Skeleton className="h-9 w-2/3" />
      <Skeleton className="h-4 w-1/2" />
      <div className="flex gap-3 pt-2">
        <Skeleton className="h-9 w-32 rounded-full" />
        <Skeleton className="h-9 w-28 rounded-full" />
      </div>
    </div>
  )
}

export function TableSkeleton({ rows = 6, columns = 5 }: { rows?: number; columns?: number }) {
  const cells = Array.from({ length: columns }, (_, c) => c)
  return (
    <div aria-busy="true" className="overflow-hidden rounded-xl border bg-card">
      <div className="flex gap-4 bg-muted/60 px-4 py-3">
        {cells.map((c) => (
          <Skeleton key={c} className="h-3 flex-1" />
        ))}
      </div>
      {Array.from({ length: rows }, (_, r) => (
        <div key={r} data-skeleton-row="" className="flex gap-4 border-t px-4 py-4">
          {cells.map((c) => (
            <Skeleton key={c} className={cn('h-4 flex-1', c === 0 && 'max-w-[40%]')} />
          ))}
        </div>
      ))}
    </div>
  )
}

export function ListSkeleton({ rows = 4 }: { rows?: number }) {
  return (
    <div aria-busy="true" className="space-y-3">
      {Array.from({ length: rows }, (_, r) => (
        <div key={r} className="flex items-center gap-4 rounded-xl border bg-card p-4">
          <Skeleton className="size-10 shrink-0 rounded-full" />
          <div className="flex-1 space-y-2">
            <Skeleton className="h-4 w-1/3" />
            <Skeleton className="h-3 w-1/2" />
          </div>
          <Skeleton className="h-6 w-16 rounded-full" />
        </div>
      ))}
    </div>
  )
}

export function PageSkeleton({ withStats = true, children }: { withStats?: boolean; children?: React.ReactNode }) {
  return (
    <div aria-busy="true" className="space-y-6">
      <HeroSkeleton />
      {withStats ? <StatCardsSkeleton count={4} /> : null}
      {children ?? <TableSkeleton />}
    </div>
  )
}

export function DetailSkeleton() {
  return (
    <div aria-busy="true" className="space-y-6">
      <HeroSkeleton />
      <StatCardsSkeleton count={3} className="lg:grid-cols-3" />
      <div className="grid gap-6 lg:grid-cols-2">
        <ListSkeleton rows={3} />
        <ListSkeleton rows={3} />
      </div>
    </div>
  )
}
