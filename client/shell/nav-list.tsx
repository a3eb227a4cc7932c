import { useEffect, useState } from 'react'
import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ChevronRight } from 'lucide-react'
import { cn } from '../ui/cn'
import { groupForPath, type NavEntry, type NavItem } from './navigation'

export interface NavListProps {
  nav: readonly NavEntry[]
  pathname: string
  compact: boolean
  onNavigate?: () => void
}

function NavLink({ item, compact, onNavigate }: { item: NavItem; compact: boolean; onNavigate?: () => void }) {
  const { t } = useTranslation()
  const Icon = item.icon
  return (
    <Link
      to={item.to}
      onClick={onNavigate}
      className={cn(
        'group/nav flex items-center gap-2.5 rounded-md border-l-transparent text-muted-foreground transition-colors hover:bg-accent hover:text-foreground',
        compact ? 'border-l-[3px] px-2 py-1.5 text-[13px]' : 'border-l-4 px-3 py-2 text-[0.95rem]',
        'data-[status=active]:border-l-primary data-[status=active]:bg-linear-to-r data-[status=active]:from-primary/10 data-[status=active]:to-transparent data-[status=active]:font-semibold data-[status=active]:text-foreground',
      )}
    >
      <Icon
        className={cn('shrink-0 group-data-[status=active]/nav:text-primary', compact ? 'size-4' : 'size-[1.1rem]')}
      />
      <span className="truncate">{t(item.key)}</span>
    </Link>
  )
}

export function NavList({ nav, pathname, compact, onNavigate }: NavListProps) {
  const { t } = useTranslation()
  const [open, setOpen] = useState<Set<string>>(() => {
    const group = groupForPath(nav, pathname)
    return new Set(group ? [group] : [])
  })

  // Following a path opens its group; groups only close when clicked.
  useEffect(() => {
    const group = groupForPath(nav, pathname)
    if (group) setOpen((current) => (current.has(group) ? current : new Set(current).add(group)))
  }, [nav, pathname])

  const toggle = (id: string) =>
    setOpen((current) => {
      const next = new Set(current)
      if (next.has(id)) next.delete(id)
      else next.add(id)
      return next
    })

  return (
    <nav className={cn('flex flex-col', compact ? 'gap-0.5' : 'gap-1.5')}>
      {nav.map((entry) => {
        if (entry.type === 'item')
          return <NavLink key={entry.to} item={entry} compact={compact} onNavigate={onNavigate} />
        const Icon = entry.icon
        const isOpen = open.has(entry.id)
        const current = entry.items.some((child) => pathname === child.to || pathname.startsWith(`${child.to}/`))
        return (
          <div key={entry.id} className={cn(!compact && 'rounded-lg bg-card/60 p-1')}>
            <button
              type="button"
              aria-expanded={isOpen}
              onClick={() => toggle(entry.id)}
              className={cn(
                'flex w-full items-center gap-2.5 rounded-md text-left font-semibold uppercase tracking-wide',
                compact ? 'px-2 py-1.5 text-[11px]' : 'px-3 py-2 text-xs',
                current ? 'text-foreground' : 'text-muted-foreground',
              )}
            >
              <Icon className="size-4 shrink-0 text-primary" />
              <span className="flex-1 truncate">{t(entry.labelKey)}</span>
              <ChevronRight className={cn('size-4 transition-transform', isOpen && 'rotate-90')} />
            </button>
            {isOpen ? (
              <div className={cn('ml-4 flex flex-col border-l pl-2', compact ? 'gap-0.5' : 'gap-1')}>
                {entry.items.map((child) => (
                  <NavLink key={child.to} item={child} compact={compact} onNavigate={onNavigate} />
                ))}
              </div>
            ) : null}
          </div>
        )
      })}
    </nav>
  )
}
