import { CircleCheck, CircleX, Clock, FileCheckCorner } from 'lucide-react'
import type { LucideIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { Badge } from '../../../ui/badge'
import type { AttendanceStatus } from './attendance-model'
import { isAttendanceStatus } from './attendance-model'

export const STATUS_ICON: Record<AttendanceStatus, LucideIcon> = {
  present: CircleCheck,
  absent: CircleX,
  late: Clock,
  excused: FileCheckCorner,
}

/** Chip and bar colours: present emerald, absent destructive, late gold, excused sky. */
export const STATUS_FILL: Record<AttendanceStatus, string> = {
  present: 'bg-emerald-600 text-white border-emerald-600',
  absent: 'bg-destructive text-destructive-foreground border-destructive',
  late: 'bg-gold text-foreground border-gold',
  excused: 'bg-sky text-white border-sky',
}

export const STATUS_BAR: Record<AttendanceStatus, string> = {
  present: 'bg-emerald-600',
  absent: 'bg-destructive',
  late: 'bg-gold',
  excused: 'bg-sky',
}

const BADGE_VARIANT = { present: 'default', absent: 'destructive', late: 'secondary', excused: 'secondary' } as const

export function useStatusLabel() {
  const { t } = useTranslation()
  return (status: string) => (isAttendanceStatus(status) ? t(`app.attendance.status.${status}`) : status)
}

export function StatusBadge({ status }: { status: string }) {
  const label = useStatusLabel()
  return <Badge variant={isAttendanceStatus(status) ? BADGE_VARIANT[status] : 'outline'}>{label(status)}</Badge>
}
