import { useMemo } from 'react'
import { useTranslation } from 'react-i18next'
import { School } from 'lucide-react'
import { AttendanceMeter } from '../../ui/attendance-meter'
import type { DataColumn } from '../../ui/data-table'
import { RowValue, type ReadStatus } from '../../ui/query-state'
import { scheduleLabel, teacherName, type ClassInsight } from './class-insights'
import { ClassActions, type ClassRowActions } from './class-card'
import type { ClassWithTeacher } from './queries'

/** The classes table's columns; the actions column for administrators only. */
export function useClassColumns(
  insights: ReadonlyMap<string, ClassInsight>,
  insightsRead: ReadStatus,
  actions: ClassRowActions | null,
): DataColumn<ClassWithTeacher>[] {
  const { t } = useTranslation()
  return useMemo(() => {
    const insightOf = (klass: ClassWithTeacher) => insights.get(klass.id)
    const columns: DataColumn<ClassWithTeacher>[] = [
      {
        id: 'class',
        header: t('app.classes.colClass'),
        className: 'font-medium',
        cell: (klass) => (
          <span className="inline-flex items-center gap-2">
            <School className="size-4 text-primary" />
            {klass.name}
          </span>
        ),
      },
      {
        id: 'subjects',
        header: t('app.classes.colSubjects'),
        cell: (klass) => {
          const subjects = insightOf(klass)?.subjects ?? []
          return subjects.length ? subjects.join(', ') : '—'
        },
      },
      {
        id: 'teacher',
        header: t('app.classes.colHomeroomTeacher'),
        cell: (klass) =>
          teacherName(klass) ?? <span className="text-muted-foreground">{t('app.classes.unassigned')}</span>,
      },
      { id: 'schedule', header: t('app.classes.colSchedule'), cell: (klass) => scheduleLabel(klass) ?? '—' },
      { id: 'room', header: t('app.classes.colRoom'), cell: (klass) => klass.room || '—' },
      {
        id: 'students',
        header: t('app.classes.colStudents'),
        className: 'tabular-nums',
        cell: (klass) => <RowValue read={insightsRead}>{insightOf(klass)?.students ?? 0}</RowValue>,
      },
      {
        id: 'attendance',
        header: t('app.classes.colAttendance'),
        cell: (klass) => <AttendanceMeter rate={insightOf(klass)?.attendanceRate} />,
      },
    ]
    if (!actions) return columns
    return [
      ...columns,
      {
        id: 'actions',
        header: t('app.classes.colActions'),
        headClassName: 'text-right',
        ownClicks: true,
        cell: (klass) => <ClassActions klass={klass} actions={actions} />,
      },
    ]
  }, [t, insights, insightsRead, actions])
}
