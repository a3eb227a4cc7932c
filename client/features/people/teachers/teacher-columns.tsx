// The columns of the teachers table.
import { useMemo } from 'react'
import { useTranslation } from 'react-i18next'
import { AttendanceMeter } from '../../../ui/attendance-meter'
import type { DataColumn } from '../../../ui/data-table'
import { AccountBadge, TeacherActions, TeacherAvatar } from './teacher-cells'
import type { Teacher, TeacherInsightMap } from './teacher-model'

export function useTeacherColumns({
  insights,
  canManage,
  onEdit,
  onDelete,
}: {
  insights: TeacherInsightMap
  canManage: boolean
  onEdit: (teacher: Teacher) => void
  onDelete: (teacher: Teacher) => void
}): DataColumn<Teacher>[] {
  const { t } = useTranslation()
  return useMemo(
    () => [
      {
        id: 'teacher',
        header: t('app.teachers.columns.teacher'),
        cell: (teacher) => (
          <span className="flex items-center gap-3 font-medium">
            <TeacherAvatar name={teacher.full_name} />
            {teacher.full_name}
          </span>
        ),
      },
      { id: 'subject', header: t('app.teachers.columns.subject'), cell: (teacher) => teacher.subject || '—' },
      {
        id: 'classes',
        header: t('app.teachers.columns.classes'),
        className: 'tabular-nums',
        cell: (teacher) => insights.get(teacher.id)?.classes ?? 0,
      },
      {
        id: 'learners',
        header: t('app.teachers.columns.learners'),
        className: 'tabular-nums',
        cell: (teacher) => insights.get(teacher.id)?.students ?? 0,
      },
      {
        id: 'attendance',
        header: t('app.teachers.columns.attendance'),
        cell: (teacher) => <AttendanceMeter rate={insights.get(teacher.id)?.attendanceRate ?? null} />,
      },
      {
        id: 'contact',
        header: t('app.teachers.columns.contact'),
        className: 'max-w-48 truncate',
        cell: (teacher) => teacher.email || teacher.phone || '—',
      },
      {
        id: 'account',
        header: t('app.teachers.columns.account'),
        cell: (teacher) => <AccountBadge active={Boolean(teacher.profile_id)} />,
      },
      {
        id: 'actions',
        header: t('common.actions'),
        headClassName: 'text-right',
        ownClicks: true,
        cell: (teacher) => (canManage ? <TeacherActions row={teacher} onEdit={onEdit} onDelete={onDelete} /> : null),
      },
    ],
    [t, insights, canManage, onEdit, onDelete],
  )
}
