import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowUpRight, Pencil, Trash2 } from 'lucide-react'
import { formatMoney } from '../../../data/values/format'
import { attendanceTone } from '../../../ui/attendance-meter'
import { Badge } from '../../../ui/badge'
import { Button } from '../../../ui/button'
import { cn } from '../../../ui/cn'
import { RowValue } from '../../../ui/query-state'
import type { ReadStatus } from '../../../ui/query-state'
import { fullName, studentInitials } from './student-model'
import type { StudentInsight } from './student-insights'
import type { Student } from './student-model'

const BAR_FILL = { sky: 'brand-surface', gold: 'gold-surface', destructive: 'bg-destructive' } as const

export function StudentAttendanceBar({ rate }: { rate: number | null }) {
  const { t } = useTranslation()
  if (rate === null) return <span className="text-xs text-muted-foreground">{t('students.noRecords')}</span>
  return (
    <div className="w-24 space-y-1">
      <span className="text-sm font-semibold tabular-nums">{rate}%</span>
      <div className="h-1.5 overflow-hidden rounded-full bg-muted">
        <div className={cn('h-full rounded-full', BAR_FILL[attendanceTone(rate)])} style={{ width: `${rate}%` }} />
      </div>
    </div>
  )
}

export function BalanceCell({ balance }: { balance: number }) {
  const { t } = useTranslation()
  if (balance <= 0) return <span className="text-sm font-medium text-primary">{t('students.settled')}</span>
  return <span className="text-sm font-semibold tabular-nums text-destructive">{formatMoney(balance)}</span>
}

export function StudentAvatar({ student }: { student: Student }) {
  return (
    <span className="flex size-9 shrink-0 items-center justify-center rounded-full bg-primary/10 text-xs font-semibold text-primary">
      {studentInitials(student)}
    </span>
  )
}

export function StatusBadge({ status }: { status: string | null | undefined }) {
  const { t } = useTranslation()
  return status === 'active' ? (
    <Badge>{t('students.active')}</Badge>
  ) : (
    <Badge variant="secondary">{t('students.inactive')}</Badge>
  )
}

export function StudentActions({ student, onEdit, onDelete }: StudentCardProps) {
  const { t } = useTranslation()
  return (
    <div className="flex justify-end gap-1">
      <Button variant="ghost" size="icon" aria-label={t('students.edit')} onClick={() => onEdit(student)}>
        <Pencil className="size-4" />
      </Button>
      <Button variant="ghost" size="icon" aria-label={t('common.delete')} onClick={() => onDelete(student)}>
        <Trash2 className="size-4" />
      </Button>
    </div>
  )
}

export interface StudentCardProps {
  student: Student
  insight?: StudentInsight
  /** The state of the reads `insight` comes from. */
  insightsRead?: ReadStatus
  onEdit: (student: Student) => void
  onDelete: (student: Student) => void
}

export function StudentCard({ student, insight, insightsRead, onEdit, onDelete }: StudentCardProps) {
  const { t } = useTranslation()
  return (
    <article className="card-soft flex flex-col gap-4 rounded-2xl border bg-card p-5" data-testid="student-card">
      <div className="flex items-start gap-3">
        <StudentAvatar student={student} />
        <div className="min-w-0 flex-1">
          <Link
            to="/students/$studentId"
            params={{ studentId: student.id }}
            className="inline-flex items-center gap-1 font-semibold hover:underline"
          >
            {fullName(student)}
            <ArrowUpRight className="size-3.5" />
          </Link>
          <p className="truncate text-xs text-muted-foreground">
            {student.grade_level || t('students.noGrade')} · {student.email || student.phone || '—'}
          </p>
        </div>
        <StatusBadge status={student.status} />
      </div>
      <div className="grid grid-cols-2 gap-3 rounded-xl bg-muted/50 p-3">
        <div className="space-y-1">
          <p className="text-xs text-muted-foreground">{t('students.attendanceCol')}</p>
          <RowValue read={insightsRead}>
            <StudentAttendanceBar rate={insight?.attendanceRate ?? null} />
          </RowValue>
        </div>
        <div className="space-y-1">
          <p className="text-xs text-muted-foreground">{t('students.balanceCol')}</p>
          <RowValue read={insightsRead}>
            <BalanceCell balance={insight?.balance ?? 0} />
          </RowValue>
        </div>
      </div>
      <p className="text-sm">
        <RowValue read={insightsRead}>
          {insight?.classes.length ? insight.classes.join(', ') : t('students.detail.notEnrolled')}
        </RowValue>
      </p>
      <div className="mt-auto flex items-center justify-between gap-2 border-t pt-3">
        <span className="truncate text-sm text-muted-foreground">
          {student.guardian_name || t('students.noGuardian')}
        </span>
        <StudentActions student={student} onEdit={onEdit} onDelete={onDelete} />
      </div>
    </article>
  )
}
