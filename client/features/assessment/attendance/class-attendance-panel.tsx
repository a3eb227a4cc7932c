import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { useRoster } from '../../../data/hooks/core-queries'
import { todayLocal } from '../../../data/values/local-date'
import { useProfile } from '../../../data/hooks/profile'
import { Badge } from '../../../ui/badge'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { Input } from '../../../ui/input'
import { Label } from '../../../ui/label'
import { useTableQuery } from '../../../data/hooks/table-hooks'
import { toast } from '../../../ui/toaster'
import { mergeDrafts, useDrafts } from '../drafts'
import { useCurrentTerm } from '../../../data/hooks/core-queries'
import { withErrorToast } from '../save-feedback'
import { StatCard } from '../../../ui/stat-card'
import {
  ATTENDANCE_STATUSES,
  fullName,
  panelRows,
  isFutureDay,
  rosterStudents,
  sortByName,
  storedStatuses,
  termForDay,
  tallyCounts,
  termPresentRate,
} from './attendance-model'
import { useAttendanceUpsert, useDayRegister, useTermAttendanceCounts } from './attendance-hooks'
import { STATUS_ICON, useStatusLabel } from './status-ui'

/** Attendance entry for one class, stamped with the current term and the person who marks it. */
export function ClassAttendancePanel({ classId }: { classId: string }) {
  const { t } = useTranslation()
  const statusLabel = useStatusLabel()
  const { data: profile } = useProfile()
  const term = useCurrentTerm()
  const termId = term?.id ?? ''
  const [date, setDate] = useState(() => todayLocal())
  const { data: terms } = useTableQuery('terms')
  const { data: enrolments } = useRoster(classId)
  const roster = useMemo(() => sortByName(rosterStudents(enrolments)), [enrolments])
  const { data: dayRecords } = useDayRegister(classId, date)
  const { data: termCounts } = useTermAttendanceCounts(classId, termId)
  const stored = useMemo(() => storedStatuses(date ? dayRecords : []), [dayRecords, date])
  const { drafts, setDraft, setDrafts, clearDrafts } = useDrafts<string>(`${classId}|${date}`)
  const statuses = mergeDrafts(stored, drafts)
  const upsert = useAttendanceUpsert()
  const termTally = tallyCounts(termId ? (termCounts ?? []) : [])
  const unmarked = roster.filter((s) => !statuses[s.id]).length

  const save = () =>
    withErrorToast(async () => {
      if (!profile?.school_id || !date) return
      if (isFutureDay(date, todayLocal())) {
        toast.error(t('app.attendance.toast.futureDay'))
        return
      }
      const dayTerm = termForDay(terms, date)
      const rows = panelRows(roster, statuses, {
        school_id: profile.school_id,
        class_id: classId,
        date,
        term_id: dayTerm ? dayTerm.id : null,
        marked_by: profile.id,
      })
      if (rows.length === 0) {
        toast.error(t('app.attendance.toast.markOne'))
        return
      }
      await upsert.mutateAsync(rows)
      clearDrafts()
      toast.success(t('app.attendance.toast.savedForStudents', { count: rows.length }))
    })

  const rate = termPresentRate(termTally)
  return (
    <div className="space-y-4">
      <div className="grid gap-4 sm:grid-cols-3">
        <StatCard label={t('app.attendance.stats.presentRateTerm')} value={rate === null ? '—' : `${rate}%`} />
        <StatCard label={t('app.attendance.stats.recordsTerm')} value={termTally.total} />
        <StatCard label={t('app.attendance.stats.currentTerm')} value={term ? term.name : t('app.attendance.notSet')} />
      </div>
      <Card>
        <CardHeader className="flex flex-row flex-wrap items-end justify-between gap-3">
          <CardTitle>{t('app.attendance.markAttendance')}</CardTitle>
          <div className="flex items-end gap-2">
            <div className="space-y-1">
              <Label htmlFor={`panel-date-${classId}`}>{t('app.attendance.date')}</Label>
              <Input
                id={`panel-date-${classId}`}
                type="date"
                value={date}
                max={todayLocal()}
                onChange={(e) => setDate(e.target.value)}
              />
            </div>
            <Button
              variant="outline"
              onClick={() => setDrafts(Object.fromEntries(roster.map((s) => [s.id, 'present'])))}
            >
              {t('app.attendance.markAllPresent')}
            </Button>
          </div>
        </CardHeader>
        <CardContent className="space-y-4">
          {roster.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t('app.attendance.noStudentsEnrolled')}</p>
          ) : (
            <ul className="divide-y">
              {roster.map((student) => (
                <li key={student.id} className="flex flex-wrap items-center justify-between gap-2 py-2">
                  <span className="font-medium">
                    {fullName(student)}{' '}
                    {statuses[student.id] ? null : <Badge variant="outline">{t('app.attendance.unmarkedTag')}</Badge>}
                  </span>
                  <span className="flex gap-1">
                    {ATTENDANCE_STATUSES.map((status) => {
                      const Icon = STATUS_ICON[status]
                      return (
                        <Button
                          key={status}
                          size="sm"
                          variant={statuses[student.id] === status ? 'default' : 'outline'}
                          aria-pressed={statuses[student.id] === status}
                          onClick={() => setDraft(student.id, status)}
                        >
                          <Icon /> {statusLabel(status)}
                        </Button>
                      )
                    })}
                  </span>
                </li>
              ))}
            </ul>
          )}
          <div className="flex flex-wrap items-center gap-3">
            <Button onClick={() => void save()} disabled={upsert.isPending}>
              {upsert.isPending ? t('app.attendance.saving') : t('app.attendance.saveAttendance')}
            </Button>
            <span className="text-sm text-muted-foreground">
              {unmarked === 0
                ? t('app.attendance.allStudentsMarked')
                : t('app.attendance.stillUnmarked', { count: unmarked })}
            </span>
          </div>
        </CardContent>
      </Card>
    </div>
  )
}
