// The controls over a directory page's list: search, filter selects, and the table/card switch.
import { useSyncExternalStore } from 'react'
import type { ReactNode } from 'react'
import { LayoutGrid, Rows3, Search } from 'lucide-react'
import { Button } from './button'
import { Card } from './card'
import { cn } from './cn'
import { Input } from './input'
import { Select, SelectContent, SelectTrigger, SelectValue } from './select'
import { subscribeToWidth } from './windowed-list'

export type ListView = 'table' | 'cards'

export interface ViewLabels {
  table: string
  cards: string
}

/** Table or cards; the switch shows on wide screens only, where the choice applies. */
export function ViewToggle({
  view,
  onChange,
  labels,
}: {
  view: ListView
  onChange: (view: ListView) => void
  labels: ViewLabels
}) {
  return (
    <div className="ml-auto hidden gap-1 rounded-lg border p-1 lg:flex">
      <Button
        size="icon"
        variant={view === 'table' ? 'secondary' : 'ghost'}
        aria-label={labels.table}
        aria-pressed={view === 'table'}
        onClick={() => onChange('table')}
      >
        <Rows3 className="size-4" />
      </Button>
      <Button
        size="icon"
        variant={view === 'cards' ? 'secondary' : 'ghost'}
        aria-label={labels.cards}
        aria-pressed={view === 'cards'}
        onClick={() => onChange('cards')}
      >
        <LayoutGrid className="size-4" />
      </Button>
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

/** A filter select named by its label (read aloud, and shown until a choice is made); the items are the caller's. */
export function FilterSelect({
  label,
  value,
  onChange,
  className,
  children,
}: {
  label: string
  value: string
  onChange: (value: string) => void
  className?: string
  children: ReactNode
}) {
  return (
    <Select value={value} onValueChange={onChange}>
      <SelectTrigger className={cn('w-44', className)} aria-label={label}>
        <SelectValue placeholder={label} />
      </SelectTrigger>
      <SelectContent>{children}</SelectContent>
    </Select>
  )
}

/** The row over a list: the search, the page's own filter selects, then the view switch. */
export function FilterBar({
  search,
  searchPlaceholder,
  onSearch,
  view,
  onViewChange,
  viewLabels,
  children,
}: {
  search: string
  searchPlaceholder: string
  onSearch: (value: string) => void
  view: ListView
  onViewChange: (view: ListView) => void
  viewLabels: ViewLabels
  children?: ReactNode
}) {
  return (
    <div className="flex flex-wrap items-center gap-3">
      <SearchField placeholder={searchPlaceholder} value={search} onChange={onSearch} />
      {children}
      <ViewToggle view={view} onChange={onViewChange} labels={viewLabels} />
    </div>
  )
}

const isWide = () => window.innerWidth >= 1024

/**
 * The table on wide screens when chosen, otherwise the cards (always below the large breakpoint). Only the
 * view on screen is built, so a long list is never rendered twice.
 */
export function SwitchableList({
  view,
  table,
  cards,
  tableClassName,
}: {
  view: ListView
  table: ReactNode
  cards: ReactNode
  tableClassName?: string
}) {
  const wide = useSyncExternalStore(subscribeToWidth, isWide, () => true)
  return view === 'table' && wide ? <Card className={tableClassName}>{table}</Card> : <>{cards}</>
}
