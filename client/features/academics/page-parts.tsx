import type { ReactNode } from 'react'
import type { DataRecord } from '../../data/store/mirror-query'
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
