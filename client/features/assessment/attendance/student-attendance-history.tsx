import { useTranslation } from 'react-i18next'
import { useDefinedQuery } from '../../../data/hooks/table-hooks'
import { attendanceWithClass } from '../queries'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { useCurrentTerm } from '../../../data/hooks/core-queries'
import { StatCard } from '../../../ui/stat-card'
import { tallyRecords, termPresentRate } from './attendance-model'
import { StatusBadge } from './status-ui'
import { formatDay } from '../../../data/values/format'

/** One student's attendance, newest first, with the current term's rate. */
export function StudentAttendanceHistory({ studentId }: { studentId: string }) {
  const { t, i18n } = useTranslation()
  const term = useCurrentTerm()
  const { data: records = [] } = useDefinedQuery(attendanceWithClass, {
    eq: { student_id: studentId },
    order: { column: 'date', ascending: false },
    enabled: Boolean(studentId),
  })
  const termRate = term ? termPresentRate(tallyRecords(records.filter((r) => r.term_id === term.id))) : null
  return (
    <div className="space-y-4">
      <div className="grid gap-4 sm:grid-cols-3">
        <StatCard label={t('app.attendance.stats.attendanceTerm')} value={termRate === null ? '—' : `${termRate}%`} />
        <StatCard label={t('app.attendance.stats.recordsLogged')} value={records.length} />
        <StatCard label={t('app.attendance.stats.currentTerm')} value={term ? term.name : t('app.attendance.notSet')} />
      </div>
      <Card>
        <CardHeader>
          <CardTitle>{t('app.attendance.history')}</CardTitle>
        </CardHeader>
        <CardContent>
          {records.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t('app.attendance.noHistoryRecorded')}</p>
          ) : (
            <ul className="divide-y">
              {records.map((record) => (
                <li key={record.id} className="flex items-center justify-between gap-3 py-2 text-sm">
                  <span className="tabular-nums">{formatDay(record.date, i18n.language)}</span>
                  <span className="flex-1 text-muted-foreground">{record.classes?.name ?? '—'}</span>
                  <StatusBadge status={record.status} />
                </li>
              ))}
            </ul>
          )}
        </CardContent>
      </Card>
    </div>
  )
}
