import type { ReactNode } from 'react'
import { LayoutGrid, List } from 'lucide-react'
import { Button } from '../../ui/button'
import { Card } from '../../ui/card'

/** The academic pages' heading: a small eyebrow, the title, a summary line and the page's buttons. */
export function PageHeading({ eyebrow, title, summary, actions }: { eyebrow: ReactNode; title: ReactNode; summary?: ReactNode; actions?: ReactNode }) {
  return (
    <div className="flex flex-col gap-4 sm:flex-row sm:flex-wrap sm:items-end sm:justify-between">
      <div className="min-w-0 space-y-1">
        <p className="text-xs font-semibold uppercase tracking-wider text-primary">{eyebrow}</p>
        <h1 className="text-2xl font-bold tracking-tight sm:text-3xl">{title}</h1>
        {summary ? <p className="text-sm text-muted-foreground">{summary}</p> : null}
      </div>
      {actions ? <div className="flex shrink-0 flex-wrap gap-2">{actions}</div> : null}
    </div>
  )
}

export function StatCard({ label, value }: { label: ReactNode; value: ReactNode }) {
  return (
    <Card className="p-5">
      <p className="text-xs font-medium uppercase tracking-wide text-muted-foreground">{label}</p>
      <p className="mt-2 text-2xl font-bold tabular-nums">{value}</p>
    </Card>
  )
}

export type ListView = 'table' | 'cards'

/** Table or cards; the switch shows on wide screens only, where the choice applies. */
export function ViewToggle({ view, onChange, labels }: { view: ListView; onChange: (view: ListView) => void; labels: { table: string; cards: string } }) {
  return (
    <div className="hidden items-center rounded-lg border lg:flex">
      <Button variant={view === 'table' ? 'secondary' : 'ghost'} size="icon" aria-label={labels.table} aria-pressed={view === 'table'} onClick={() => onChange('table')}>
        <List />
      </Button>
      <Button variant={view === 'cards' ? 'secondary' : 'ghost'} size="icon" aria-label={labels.cards} aria-pressed={view === 'cards'} onClick={() => onChange('cards')}>
        <LayoutGrid />
      </Button>
    </div>
  )
}

/** The browser's confirmation, so tests and the desktop shell see the same prompt. */
export function confirmAction(message: string): boolean {
  return window.confirm(message)
}

export function errorMessage(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback
}
