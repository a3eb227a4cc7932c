import type { ReactNode } from 'react'

/** A stat card's value with its small hint line under it. */
export function WithHint({ hint, children }: { hint: string; children: ReactNode }) {
  return (
    <>
      {children}
      <span className="mt-1 block text-xs font-normal normal-case text-muted-foreground">{hint}</span>
    </>
  )
}
