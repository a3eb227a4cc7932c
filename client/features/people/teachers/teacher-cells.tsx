import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowUpRight, BookOpen, Clock, Mail, Pencil, Phone, ShieldCheck, Trash2, Users } from 'lucide-react'
import { AttendanceMeter } from '../../../ui/attendance-meter'
import { Badge } from '../../../ui/badge'
import { Button } from '../../../ui/button'
import { initials } from './teacher-model'
import type { Teacher, TeacherInsight } from './teacher-model'

export function AccountBadge({ active }: { active: boolean }) {
  const { t } = useTranslation()
  return active ? (
    <Badge variant="secondary" className="gap-1">
      <ShieldCheck className="size-3" /> {t('app.teachers.portalActive')}
    </Badge>
  ) : (
    <Badge variant="outline" className="gap-1 text-muted-foreground">
      <Clock className="size-3" /> {t('app.teachers.invitePending')}
    </Badge>
  )
}

export function TeacherAvatar({ name }: { name: string }) {
  return (
    <span className="flex size-9 shrink-0 items-center justify-center rounded-full bg-primary/10 text-xs font-semibold text-primary">
      {initials(name)}
    </span>
  )
}

export interface TeacherActionProps {
  row: Teacher
  onEdit: (teacher: Teacher) => void
  onDelete: (teacher: Teacher) => void
}

export function TeacherActions({ row, onEdit, onDelete }: TeacherActionProps) {
  const { t } = useTranslation()
  return (
    <div className="flex justify-end gap-1">
      <Button variant="ghost" size="icon" aria-label={t('app.teachers.editAria')} onClick={() => onEdit(row)}>
        <Pencil className="size-4" />
      </Button>
      <Button variant="ghost" size="icon" aria-label={t('app.teachers.deleteAria')} onClick={() => onDelete(row)}>
        <Trash2 className="size-4" />
      </Button>
    </div>
  )
}

export function TeacherCard({
  row,
  insight,
  canManage,
  onEdit,
  onDelete,
}: TeacherActionProps & { insight: TeacherInsight | undefined; canManage: boolean }) {
  const { t } = useTranslation()
  return (
    <article className="card-soft flex flex-col gap-4 rounded-2xl border bg-card p-5" data-testid="teacher-card">
      <div className="flex items-start gap-3">
        <Link to="/teachers/$teacherId" params={{ teacherId: row.id }} className="group flex min-w-0 flex-1 gap-3">
          <TeacherAvatar name={row.full_name} />
          <div className="min-w-0">
            <p className="flex items-center gap-1 truncate font-semibold">
              {row.full_name}
              <ArrowUpRight className="size-3 opacity-0 group-hover:opacity-100" />
            </p>
            <p className="truncate text-sm text-muted-foreground">{row.subject || t('app.teachers.noSubject')}</p>
          </div>
        </Link>
        <Badge variant="secondary" className="gap-1">
          <BookOpen className="size-3" /> {insight?.classes ?? 0}
        </Badge>
      </div>
      <ul className="space-y-1 text-sm text-muted-foreground">
        <li className="flex items-center gap-2 truncate">
          <Mail className="size-4" /> {row.email || t('app.teachers.noEmail')}
        </li>
        <li className="flex items-center gap-2">
          <Phone className="size-4" /> {row.phone || t('app.teachers.noPhone')}
        </li>
        <li className="flex items-center gap-2">
          <Users className="size-4" /> {t('app.teachers.learnersCount', { count: insight?.students ?? 0 })}
        </li>
      </ul>
      <div className="flex items-center justify-between border-t pt-3">
        <AttendanceMeter rate={insight?.attendanceRate ?? null} />
        <AccountBadge active={Boolean(row.profile_id)} />
      </div>
      {canManage ? <TeacherActions row={row} onEdit={onEdit} onDelete={onDelete} /> : null}
    </article>
  )
}
