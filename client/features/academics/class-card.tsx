import { useTranslation } from 'react-i18next'
import { Link } from '@tanstack/react-router'
import { ArrowUpRight, School } from 'lucide-react'
import { AttendanceMeter } from '../../ui/attendance-meter'
import { Badge } from '../../ui/badge'
import { Card } from '../../ui/card'
import { RowValue, type ReadStatus } from '../../ui/query-state'
import { scheduleLabel, teacherName, type ClassInsight } from './class-insights'
import { RowActions } from './page-parts'
import type { ClassWithTeacher } from './queries'

export interface ClassRowActions {
  onEdit: (klass: ClassWithTeacher) => void
  onDelete: (klass: ClassWithTeacher) => void
}

export function ClassActions({ klass, actions }: { klass: ClassWithTeacher; actions: ClassRowActions }) {
  const { t } = useTranslation()
  return (
    <RowActions
      editLabel={t('app.classes.editClassAria')}
      deleteLabel={t('app.classes.deleteClassAria')}
      onEdit={() => actions.onEdit(klass)}
      onDelete={() => actions.onDelete(klass)}
    />
  )
}

/** One class in the card view: a link to it, its schedule, room, first subjects and attendance. */
export function ClassCard({
  klass,
  insight,
  insightsRead,
  actions,
}: {
  klass: ClassWithTeacher
  insight: ClassInsight | undefined
  insightsRead: ReadStatus
  actions: ClassRowActions | null
}) {
  const { t } = useTranslation()
  const subjects = insight?.subjects ?? []
  return (
    <Card className="space-y-3 p-4">
      <Link
        to="/classes/$classId"
        params={{ classId: klass.id }}
        className="group flex items-start justify-between gap-2"
      >
        <span className="flex items-center gap-2">
          <School className="size-5 text-primary" />
          <span>
            <span className="block font-semibold">{klass.name}</span>
            <span className="block text-xs text-muted-foreground">
              {teacherName(klass) ?? t('app.classes.unassigned')}
            </span>
          </span>
        </span>
        <span className="flex items-center gap-2">
          <ArrowUpRight className="size-4 opacity-0 transition-opacity group-hover:opacity-100" />
          <RowValue read={insightsRead}>
            <Badge variant="secondary">{insight?.students ?? 0}</Badge>
          </RowValue>
        </span>
      </Link>
      <p className="text-sm">{scheduleLabel(klass) ?? t('app.classes.noFixedSchedule')}</p>
      <p className="text-sm text-muted-foreground">{klass.room || t('app.classes.noRoom')}</p>
      <div className="flex flex-wrap gap-1">
        {subjects.slice(0, 4).map((name, i) => (
          <Badge key={`${name}-${i}`} variant="outline">
            {name}
          </Badge>
        ))}
        {subjects.length > 4 ? <Badge variant="outline">+{subjects.length - 4}</Badge> : null}
      </div>
      <div className="flex items-center justify-between border-t pt-3">
        <AttendanceMeter rate={insight?.attendanceRate} />
        {actions ? <ClassActions klass={klass} actions={actions} /> : null}
      </div>
    </Card>
  )
}
