// The columns of the students table.
import { useMemo } from 'react'
import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import type { DataColumn } from '../../../ui/data-table'
import { RowValue } from '../../../ui/query-state'
import type { ReadStatus } from '../../../ui/query-state'
import { BalanceCell, StatusBadge, StudentActions, StudentAttendanceBar, StudentAvatar } from './student-cells'
import type { InsightMap } from './student-insights'
import { fullName } from './student-model'
import type { Student } from './student-model'

function NameCell({ student }: { student: Student }) {
  return (
    <div className="flex items-center gap-3">
      <StudentAvatar student={student} />
      <div className="min-w-0">
        <Link
          to="/students/$studentId"
          params={{ studentId: student.id }}
          className="font-medium hover:underline"
          onClick={(event) => event.stopPropagation()}
        >
          {fullName(student)}
        </Link>
        <p className="truncate text-xs text-muted-foreground">{student.email || student.phone || '—'}</p>
      </div>
    </div>
  )
}

export function useStudentColumns({
  insights,
  insightsRead,
  onEdit,
  onDelete,
}: {
  insights: InsightMap
  insightsRead: ReadStatus
  onEdit: (student: Student) => void
  onDelete: (student: Student) => void
}): DataColumn<Student>[] {
  const { t } = useTranslation()
  return useMemo(
    () => [
      { id: 'name', header: t('students.name'), cell: (student) => <NameCell student={student} /> },
      { id: 'grade', header: t('students.grade'), cell: (student) => student.grade_level || '—' },
      {
        id: 'classes',
        header: t('students.classesCol'),
        cell: (student) => {
          const classes = insights.get(student.id)?.classes
          return <RowValue read={insightsRead}>{classes?.length ? classes.join(', ') : '—'}</RowValue>
        },
      },
      {
        id: 'attendance',
        header: t('students.attendanceCol'),
        cell: (student) => (
          <RowValue read={insightsRead}>
            <StudentAttendanceBar rate={insights.get(student.id)?.attendanceRate ?? null} />
          </RowValue>
        ),
      },
      {
        id: 'balance',
        header: t('students.balanceCol'),
        cell: (student) => (
          <RowValue read={insightsRead}>
            <BalanceCell balance={insights.get(student.id)?.balance ?? 0} />
          </RowValue>
        ),
      },
      { id: 'guardian', header: t('students.guardian'), cell: (student) => student.guardian_name || '—' },
      { id: 'status', header: t('students.status'), cell: (student) => <StatusBadge status={student.status} /> },
      {
        id: 'actions',
        header: t('common.actions'),
        headClassName: 'text-right',
        ownClicks: true,
        cell: (student) => <StudentActions student={student} onEdit={onEdit} onDelete={onDelete} />,
      },
    ],
    [t, insights, insightsRead, onEdit, onDelete],
  )
}
