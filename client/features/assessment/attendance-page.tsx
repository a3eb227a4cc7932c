import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { Download, Save } from 'lucide-react'
import { useClasses, useRoster } from '../../data/hooks/core-queries'
import { downloadText } from '../../data/values/csv'
import { todayLocal } from '../../data/values/local-date'
import { useProfile } from '../../data/hooks/profile'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { cn } from '../../ui/cn'
import { EmptyState } from '../../ui/empty-state'
import { Input } from '../../ui/input'
import { Label } from '../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { toast } from '../../ui/toaster'
import {
  ATTENDANCE_STATUSES,
  attendanceCsv,
  formatRegisterDay,
  fullName,
  isFutureDay,
  matchesSearch,
  recentDays,
  registerRows,
  rosterStudents,
  sortByName,
  storedStatuses,
  tallyByStudent,
  tallyRate,
  tallyCounts,
  tallyStatuses,
  termForDay,
} from './attendance/attendance-model'
import type { AttendanceStatus, AttendanceTally } from './attendance/attendance-model'
import { useAttendanceUpsert, useClassAttendanceCounts, useDayRegister } from './attendance/attendance-hooks'
import { STATUS_BAR, STATUS_FILL, STATUS_ICON, useStatusLabel } from './attendance/status-ui'
import { changedKeys, mergeDrafts, useDrafts } from './drafts'
import { useTableQuery } from '../../data/hooks/table-hooks'
import { withErrorToast } from './save-feedback'
import { HeroBand } from '../../ui/hero-band'
import { ReadFailed, readStatus, type ReadStatus } from '../../ui/query-state'
import { ListSkeleton, Skeleton } from '../../ui/skeletons'
import { StatCard } from '../../ui/stat-card'

type Filter = 'all' | 'unmarked' | AttendanceStatus

const capitalised = (word: string) => word.charAt(0).toUpperCase() + word.slice(1)
const percentText = (rate: number | null) => (rate === null ? '—' : `${rate}%`)

export function AttendancePage() {
  const { t, i18n } = useTranslation()
  const statusLabel = useStatusLabel()
  const { data: profile } = useProfile()
  const classRead = useClasses()
  const { data: classes = [] } = classRead
  const { data: terms } = useTableQuery('terms')
  const [chosenClass, setChosenClass] = useState('')
  const classId = chosenClass || String(classes[0]?.id ?? '')
  const klass = classes.find((c) => c.id === classId)
  const [date, setDate] = useState(() => todayLocal())
  const [search, setSearch] = useState('')
  const [filter, setFilter] = useState<Filter>('all')

  const rosterRead = useRoster(classId)
  const { data: enrolments } = rosterRead
  const roster = useMemo(() => sortByName(rosterStudents(enrolments)), [enrolments])
  const dayRead = useDayRegister(classId, date)
  const { data: dayRecords } = dayRead
  const classCounts = useClassAttendanceCounts(classId)
  const stored = useMemo(() => storedStatuses(date ? dayRecords : []), [dayRecords, date])
  const { drafts, setDraft, setDrafts, clearDrafts } = useDrafts<string>(`${classId}|${date}`)
  const statuses = useMemo(() => mergeDrafts(stored, drafts), [stored, drafts])
  const unsaved = changedKeys(stored, drafts).length > 0
  const upsert = useAttendanceUpsert()

  const classTally = useMemo(() => tallyCounts(classCounts.byStatus.data ?? []), [classCounts.byStatus.data])
  const studentTallies = useMemo(() => tallyByStudent(classCounts.byStudent.data ?? []), [classCounts.byStudent.data])
  const days = useMemo(() => recentDays(classCounts.byDay.data ?? []), [classCounts.byDay.data])
  // The register shows the day's stored marks over the roster: until both have arrived, an
  // unmarked learner could be one whose mark was not read, and saving would overwrite it.
  const registerRead = readStatus(classRead, rosterRead, dayRead)
  const tallyRead = readStatus(classRead, classCounts.byStatus)
  const historyRead = readStatus(classCounts.byStudent)
  const daysRead = readStatus(classRead, classCounts.byDay)
  const dayTally = tallyStatuses(roster.flatMap((s) => (statuses[s.id] ? [statuses[s.id]] : [])))
  const unmarked = roster.length - dayTally.total
  const visible = roster.filter((student) => {
    if (!matchesSearch(student, search)) return false
    if (filter === 'all') return true
    if (filter === 'unmarked') return !statuses[student.id]
    return statuses[student.id] === filter
  })

  const save = () =>
    withErrorToast(async () => {
      if (!profile?.school_id || !classId || !date) return
      if (isFutureDay(date, todayLocal())) {
        toast.error(t('app.attendance.toast.futureDay'))
        return
      }
      const term = termForDay(terms, date)
      await upsert.mutateAsync(
        registerRows(roster, statuses, {
          school_id: profile.school_id,
          class_id: classId,
          date,
          term_id: term ? String(term.id) : null,
        }),
      )
      clearDrafts()
      toast.success(t('app.attendance.toast.saved'))
    })

  const exportCsv = () => {
    const name = klass ? String(klass.name) : t('app.attendance.classFallback')
    const { text, fileName } = attendanceCsv(roster, statuses, studentTallies, name, date || todayLocal())
    downloadText(text, fileName, 'text/csv;charset=utf-8;')
  }

  return (
    <div className="space-y-6">
      <HeroBand
        eyebrow={t('app.attendance.eyebrow')}
        title={t('app.attendance.title')}
        subtitle={t('app.attendance.subtitle')}
        actions={
          <>
            <Button variant="secondary" onClick={exportCsv} disabled={registerRead.state !== 'ready'}>
              <Download /> {t('app.attendance.exportCsv')}
            </Button>
            <Button
              onClick={() => void save()}
              disabled={upsert.isPending || roster.length === 0 || registerRead.state !== 'ready'}
            >
              <Save /> {upsert.isPending ? t('app.attendance.saving') : t('app.attendance.saveRegister')}
            </Button>
          </>
        }
      />
      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <StatCard
          label={t('app.attendance.stats.markedToday')}
          value={`${dayTally.total}/${roster.length}`}
          read={registerRead}
        />
        <StatCard label={t('app.attendance.stats.present')} value={dayTally.present} read={registerRead} />
        <StatCard
          label={t('app.attendance.stats.absentLate')}
          value={dayTally.absent + dayTally.late}
          read={registerRead}
        />
        <StatCard
          label={t('app.attendance.stats.termAttendance')}
          value={percentText(tallyRate(classTally))}
          read={tallyRead}
        />
      </div>
      <div className="grid gap-6 lg:grid-cols-3">
        <Card className="lg:col-span-2">
          <CardHeader>
            <CardTitle>{t('app.attendance.register')}</CardTitle>
          </CardHeader>
          <CardContent className="space-y-4">
            <div className="grid gap-3 sm:grid-cols-2">
              <div className="space-y-1">
                <Label htmlFor="attendance-class">{t('app.attendance.class')}</Label>
                <Select value={classId} onValueChange={setChosenClass}>
                  <SelectTrigger id="attendance-class">
                    <SelectValue placeholder={t('app.attendance.selectClass')} />
                  </SelectTrigger>
                  <SelectContent>
                    {classes.map((c) => (
                      <SelectItem key={String(c.id)} value={String(c.id)}>
                        {String(c.name)}
                      </SelectItem>
                    ))}
                  </SelectContent>
                </Select>
              </div>
              <div className="space-y-1">
                <Label htmlFor="attendance-date">{t('app.attendance.date')}</Label>
                <Input
                  id="attendance-date"
                  type="date"
                  value={date}
                  max={todayLocal()}
                  onChange={(e) => setDate(e.target.value)}
                />
              </div>
            </div>
            <div className="flex flex-wrap gap-2">
              <Input
                className="max-w-xs"
                placeholder={t('app.attendance.searchLearner')}
                value={search}
                onChange={(e) => setSearch(e.target.value)}
              />
              <Select value={filter} onValueChange={(value) => setFilter(value as Filter)}>
                <SelectTrigger className="w-40">
                  <SelectValue />
                </SelectTrigger>
                <SelectContent>
                  <SelectItem value="all">{t('app.attendance.filter.all')}</SelectItem>
                  <SelectItem value="unmarked">{t('app.attendance.filter.unmarked')}</SelectItem>
                  {ATTENDANCE_STATUSES.map((status) => (
                    <SelectItem key={status} value={status}>
                      {capitalised(status)}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
              <Button
                variant="outline"
                disabled={roster.length === 0 || registerRead.state !== 'ready'}
                onClick={() => setDrafts(Object.fromEntries(roster.map((s) => [s.id, 'present'])))}
              >
                {t('app.attendance.markAllPresent')}
              </Button>
            </div>
            {registerRead.state === 'ready' && roster.length > 0 && unmarked > 0 ? (
              <p className="text-sm text-gold">{t('app.attendance.unmarkedNotice')}</p>
            ) : null}
            {unsaved ? <p className="text-sm font-medium text-primary">{t('app.attendance.unsavedChanges')}</p> : null}
            {historyRead.state === 'failed' && registerRead.state === 'ready' ? (
              <ReadFailed read={historyRead} compact />
            ) : null}
            {registerRead.state === 'loading' ? (
              <ListSkeleton rows={6} />
            ) : registerRead.state === 'failed' ? (
              <ReadFailed read={registerRead} />
            ) : roster.length === 0 ? (
              <EmptyState title={t('app.attendance.emptyTitle')} hint={t('app.attendance.emptyHint')} />
            ) : visible.length === 0 ? (
              <EmptyState title={t('app.attendance.noFilterMatch')} />
            ) : (
              <ul className="divide-y" aria-label={t('app.attendance.register')}>
                {visible.map((student) => (
                  <RegisterRow
                    key={student.id}
                    name={fullName(student)}
                    tally={studentTallies.get(student.id)}
                    history={historyRead}
                    status={statuses[student.id]}
                    onChoose={(status) => setDraft(student.id, status)}
                  />
                ))}
              </ul>
            )}
          </CardContent>
        </Card>
        <div className="space-y-6">
          <Card>
            <CardHeader>
              <CardTitle>{t('app.attendance.recentDays')}</CardTitle>
            </CardHeader>
            <CardContent>
              {daysRead.state !== 'ready' ? (
                <PanelState read={daysRead} />
              ) : days.length === 0 ? (
                <p className="text-sm text-muted-foreground">{t('app.attendance.noRegisters')}</p>
              ) : (
                <>
                  <div className="flex h-32 items-end gap-1">
                    {days.map((day) => (
                      <div
                        key={day.date}
                        className="group relative flex-1 rounded-t bg-primary/70"
                        style={{ height: `${Math.max(day.rate ?? 0, 6)}%` }}
                        title={`${formatRegisterDay(day.date, i18n.language)} · ${day.rate ?? '—'}%`}
                      >
                        <span className="absolute -top-5 left-1/2 hidden -translate-x-1/2 text-xs group-hover:block">
                          {day.rate ?? '—'}%
                        </span>
                      </div>
                    ))}
                  </div>
                  <p className="mt-2 text-xs text-muted-foreground">
                    {formatRegisterDay(days[0]!.date, i18n.language)} →{' '}
                    {formatRegisterDay(days[days.length - 1]!.date, i18n.language)}
                  </p>
                </>
              )}
            </CardContent>
          </Card>
          <Card>
            <CardHeader>
              <CardTitle>{t('app.attendance.breakdown')}</CardTitle>
            </CardHeader>
            <CardContent className="space-y-3">
              {tallyRead.state !== 'ready' ? <PanelState read={tallyRead} /> : null}
              {tallyRead.state === 'ready' &&
                ATTENDANCE_STATUSES.map((status) => {
                  const Icon = STATUS_ICON[status]
                  const count = classTally[status]
                  const share = classTally.total ? Math.round((count / classTally.total) * 100) : 0
                  return (
                    <div key={status} className="space-y-1">
                      <div className="flex items-center justify-between text-sm">
                        <span className="flex items-center gap-2">
                          <Icon className="size-4" /> {statusLabel(status)}
                        </span>
                        <span className="tabular-nums">
                          {count} · {share}%
                        </span>
                      </div>
                      <div className="h-1.5 rounded-full bg-muted">
                        <div className={cn('h-full rounded-full', STATUS_BAR[status])} style={{ width: `${share}%` }} />
                      </div>
                    </div>
                  )
                })}
              <Badge variant="outline">{t('app.attendance.recordsForClass')}</Badge>
            </CardContent>
          </Card>
        </div>
      </div>
    </div>
  )
}

/** A side panel's state before its figures can be drawn: a placeholder or the failure. */
function PanelState({ read }: { read: ReadStatus }) {
  return read.state === 'failed' ? (
    <ReadFailed read={read} compact />
  ) : (
    <Skeleton aria-busy="true" className="h-32 w-full" />
  )
}

function RegisterRow({
  name,
  tally,
  history: historyRead,
  status,
  onChoose,
}: {
  name: string
  tally: AttendanceTally | undefined
  /** The read of the learners' past registers: no "no history" claim until it has arrived. */
  history: ReadStatus
  status: string | undefined
  onChoose: (status: AttendanceStatus) => void
}) {
  const { t } = useTranslation()
  const statusLabel = useStatusLabel()
  const history =
    historyRead.state !== 'ready'
      ? null
      : !tally
        ? t('app.attendance.noHistory')
        : t('app.attendance.rateOverDays', { days: tally.total }) +
          (tally.absent ? ` · ${t('app.attendance.absenceCount', { count: tally.absent })}` : '')
  return (
    <li className="flex flex-wrap items-center justify-between gap-3 py-3" data-student={name}>
      <div>
        <p className="font-medium">{name}</p>
        {history === null ? null : <p className="text-xs text-muted-foreground">{history}</p>}
      </div>
      <div className="flex gap-1">
        {ATTENDANCE_STATUSES.map((option) => {
          const Icon = STATUS_ICON[option]
          const chosen = status === option
          return (
            <button
              key={option}
              type="button"
              aria-pressed={chosen}
              aria-label={statusLabel(option)}
              onClick={() => onChoose(option)}
              className={cn(
                'inline-flex items-center gap-1 rounded-full border px-2.5 py-1 text-xs font-medium',
                chosen ? STATUS_FILL[option] : 'border-input text-muted-foreground hover:bg-accent',
              )}
            >
              <Icon className="size-4" />
              <span className="hidden md:inline">{statusLabel(option)}</span>
            </button>
          )
        })}
      </div>
    </li>
  )
}

export const component = AttendancePage
