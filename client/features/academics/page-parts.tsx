import type { ReactNode } from 'react'
import { Pencil, Trash2 } from 'lucide-react'
import type { Row } from '../../data/schema/database'
import { Button } from '../../ui/button'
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
  teachers: readonly Pick<Row<'teachers'>, 'id' | 'full_name'>[] | undefined
  noneValue: string
  noneLabel: string
}) {
  return (
    <>
      <SelectItem value={noneValue}>{noneLabel}</SelectItem>
      {(teachers ?? []).map((teacher) => (
        <SelectItem key={teacher.id} value={teacher.id}>
          {teacher.full_name}
        </SelectItem>
      ))}
    </>
  )
}

/** A list row's edit and delete buttons. */
export function RowActions({
  editLabel,
  deleteLabel,
  onEdit,
  onDelete,
}: {
  editLabel: string
  deleteLabel: string
  onEdit: () => void
  onDelete: () => void
}) {
  return (
    <div className="flex justify-end gap-1">
      <Button variant="ghost" size="icon" aria-label={editLabel} onClick={onEdit}>
        <Pencil />
      </Button>
      <Button variant="ghost" size="icon" aria-label={deleteLabel} onClick={onDelete}>
        <Trash2 />
      </Button>
    </div>
  )
}
