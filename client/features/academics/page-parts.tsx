import type { ReactNode } from 'react'
import { LayoutGrid, List, Search } from 'lucide-react'
import type { DataRecord } from '../../data/mirror-query'
import { Button } from '../../ui/button'
import { Card } from '../../ui/card'
import { Input } from '../../ui/input'
import { SelectItem } from '../../ui/select'

/** The academic pages' heading: a small eyebrow, the title, a summary line and the page's buttons. */
export function PageHeading({
  eyebrow,
  title,
  summary,
  actions,
}: {
  eyebrow: ReactNode
  title: ReactNode
  summary?: ReactNode
  actions?: ReactNode
}) {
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
export function ViewToggle({
  view,
  onChange,
  labels,
}: {
  view: ListView
  onChange: (view: ListView) => void
  labels: { table: string; cards: string }
}) {
  return (
    <div className="hidden items-center rounded-lg border lg:flex">
      <Button
        variant={view === 'table' ? 'secondary' : 'ghost'}
        size="icon"
        aria-label={labels.table}
        aria-pressed={view === 'table'}
        onClick={() => onChange('table')}
      >
        <List />
      </Button>
      <Button
        variant={view === 'cards' ? 'secondary' : 'ghost'}
        size="icon"
        aria-label={labels.cards}
        aria-pressed={view === 'cards'}
        onClick={() => onChange('cards')}
      >
        <LayoutGrid />
      </Button>
    </div>
  )
}

export function errorMessage(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback
}

/** The table on wide screens when chosen, otherwise the cards (always below the large breakpoint). */
export function SwitchableList({ view, table, cards }: { view: ListView; table: ReactNode; cards: ReactNode }) {
  return (
    <>
      <div className={view === 'table' ? 'hidden lg:block' : 'hidden'}>
        <Card>{table}</Card>
      </div>
      <div
        className={
          view === 'table' ? 'grid gap-4 sm:grid-cols-2 lg:hidden' : 'grid gap-4 sm:grid-cols-2 lg:grid-cols-3'
        }
      >
        {cards}
      </div>
    </>
  )
}

export function EmptyList({
  title,
  description,
  action,
}: {
  title: ReactNode
  description?: ReactNode
  action?: ReactNode
}) {
  return (
    <div className="rounded-lg border border-dashed px-6 py-12 text-center">
      <p className="text-sm font-medium">{title}</p>
      {description ? <p className="mt-1 text-sm text-muted-foreground">{description}</p> : null}
      {action ? <div className="mt-4">{action}</div> : null}
    </div>
  )
}

export function SearchField({
  value,
  placeholder,
  onChange,
}: {
  value: string
  placeholder: string
  onChange: (value: string) => void
}) {
  return (
    <div className="relative min-w-56 flex-1">
      <Search className="absolute left-3 top-1/2 size-4 -translate-y-1/2 text-muted-foreground" />
      <Input
        className="pl-9"
        placeholder={placeholder}
        value={value}
        onChange={(event) => onChange(event.target.value)}
      />
    </div>
  )
}

/** Select items for "nobody" (under `noneValue`) and every teacher of the school by name. */
export function TeacherItems({
  teachers,
  noneValue,
  noneLabel,
}: {
  teachers: readonly DataRecord[] | undefined
  noneValue: string
  noneLabel: string
}) {
  return (
    <>
      <SelectItem value={noneValue}>{noneLabel}</SelectItem>
      {(teachers ?? []).map((teacher) => (
        <SelectItem key={String(teacher.id)} value={String(teacher.id)}>
          {String(teacher.full_name)}
        </SelectItem>
      ))}
    </>
  )
}
