// Small pieces of the report card: a labelled figure box, and a read that failed with its retry.
import type { ReactNode } from 'react'
import { errorText, isUnreachableError } from '../../core/error-text'
import { Button } from '../../ui/button'

export function Box({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="rounded-lg border p-3">
      <p className="text-xs uppercase tracking-wide text-muted-foreground">{label}</p>
      <p className="mt-1 font-semibold tabular-nums">{children}</p>
    </div>
  )
}

/** A read that failed: what did not load, why (or that it needs a connection), and a way to ask again. */
export function CardReadFailed({ what, error, onRetry }: { what: string; error: Error; onRetry: () => void }) {
  return (
    <span role="alert" className="block space-y-1 text-destructive">
      <span className="block">
        {isUnreachableError(error) ? `${what}: it needs a connection` : `${what}: ${errorText(error)}`}
      </span>
      <Button variant="outline" size="sm" className="no-print" onClick={onRetry}>
        Try again
      </Button>
    </span>
  )
}
