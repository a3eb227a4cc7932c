import { useEffect, useMemo, useState, type ReactNode } from 'react'
import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { useClasses, useRoster } from '../../data/hooks/core-queries'
import { bandForScore } from '../../data/values/format'
import { useProfile } from '../../data/hooks/profile'
import { round2 } from '../../data/values/rounding'
import { useAggregate, useTableQuery } from '../../data/hooks/table-hooks'
import { attendanceStudentTally } from '../assessment/queries'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent } from '../../ui/card'
import { EmptyState } from '../../ui/empty-state'
import { Input } from '../../ui/input'
import { Label } from '../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { fullName, matchesSearch, rosterStudents } from '../assessment/attendance/attendance-model'
import { normalizeMarks, scaleMax } from '../assessment/grading/grades'
import { useGradeBands, useGradingReads } from '../assessment/grading/grading-hooks'
import { HeroBand } from '../../ui/hero-band'
import { QueryState, combineStatus, readStatus } from '../../ui/query-state'
import { ListSkeleton } from '../../ui/skeletons'
import { StatCard } from '../../ui/stat-card'
import { batchFigures, batchRows, outOf20 } from './batch-model'
import { resolveTerm } from './report-card-model'
import { useClassSubjectsWithNames, useTermsByStart } from './report-hooks'

export function ReportsPage() {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const classRead = useClasses()
  const { data: classes = [] } = classRead
  const [classId, setClassId] = useState('')
  const [search, setSearch] = useState('')
  useEffect(() => {
    if (!classId && classes[0]) setClassId(String(classes[0].id))
  }, [classId, classes])
  const klass = classes.find((c) => c.id === classId) ?? null
  const classSubjectRead = useClassSubjectsWithNames(classId)
  const { data: classSubjects = [] } = classSubjectRead
  const { grading, read: gradingRead } = useGradingReads()
  const marksRead = useTableQuery('marks')
  const { data: marks = [] } = marksRead
  const termsRead = useTermsByStart()
  const { data: terms = [] } = termsRead
  // The term a card opens on, so each summary matches the card it links to.
  const term = resolveTerm(terms, undefined)
  const termId = term ? String(term.id) : ''
  const bandsRead = useGradeBands()
  const { data: bands = [] } = bandsRead
  const attendanceRead = useAggregate(attendanceStudentTally, {
    eq: { class_id: classId },
    enabled: Boolean(classId),
  })
  const { data: attendance = [] } = attendanceRead
  const rosterRead = useRoster(classId)
  const { data: enrolments } = rosterRead
  const learnersRead = readStatus(classRead, rosterRead)
  const marksFiguresRead = combineStatus(
    learnersRead,
    gradingRead,
    readStatus(classSubjectRead, marksRead, termsRead, bandsRead),
  )
  const attendanceFigureRead = combineStatus(learnersRead, readStatus(attendanceRead))
  // Each card shows marks, rank and attendance: drawn only once every read behind them arrived.
  const cardsRead = combineStatus(marksFiguresRead, attendanceFigureRead)

  const entries = useMemo(() => normalizeMarks(marks, grading), [marks, grading])
  const rows = useMemo(
    () => batchRows({ roster: rosterStudents(enrolments), classSubjects, entries, classId, termId, attendance }),
    [enrolments, classSubjects, entries, classId, termId, attendance],
  )
  const figures = batchFigures(rows)
  const kept = rows.filter((row) => matchesSearch(row.student, search))
  const scale = scaleMax(bands)
  const className = klass ? String(klass.name) : ''
  const schoolName = profile?.schools?.name ?? ''
  const classAverage = figures.classAverage === null ? null : round2(figures.classAverage).toFixed(2)

  let subtitle = `${className || t('app.reports.selectClass')}${term ? ` · ${String(term.name)}` : ''}`
  if (learnersRead.state === 'ready') subtitle += ` · ${t('app.reports.learnerCount', { count: rows.length })}`
  if (classAverage && marksFiguresRead.state === 'ready')
    subtitle += ` · ${t('app.reports.classAverageInline', { average: classAverage })}`

  return (
    <div className="space-y-6">
      <div className="no-print space-y-6">
        <HeroBand
          eyebrow={t('app.reports.eyebrow')}
          title={t('app.reports.title')}
          subtitle={subtitle}
          actions={
            <>
              <div className="space-y-1">
                <Label htmlFor="reports-class" className="text-white/80">
                  {t('app.reports.class')}
                </Label>
                <Select value={classId} onValueChange={setClassId}>
                  <SelectTrigger id="reports-class" className="w-48 bg-white text-foreground">
                    <SelectValue placeholder={t('app.reports.selectClass')} />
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
              <Button variant="secondary" className="self-end" onClick={() => window.print()}>
                {t('app.reports.printAll')}
              </Button>
            </>
          }
        />
        <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
          <StatCard
            label={t('app.reports.stats.learners')}
            value={rows.length}
            hint={className || t('app.reports.noClassSelected')}
            read={learnersRead}
          />
          <StatCard
            label={t('app.reports.stats.classAverage')}
            value={classAverage ? `${classAverage} / 20` : '—'}
            hint={t('app.reports.gradedLearnerCount', { count: figures.graded })}
            read={marksFiguresRead}
          />
          <StatCard
            label={t('app.reports.stats.topOfClass')}
            value={figures.top ? fullName(figures.top.student) : '—'}
            hint={figures.top ? outOf20(figures.top.overall) : t('app.reports.noMarksYet')}
            read={marksFiguresRead}
          />
          <StatCard
            label={t('app.reports.stats.averageAttendance')}
            value={figures.averageAttendance === null ? '—' : `${figures.averageAttendance}%`}
            hint={t('app.reports.acrossRegisters')}
            read={attendanceFigureRead}
          />
        </div>
        <Input
          className="max-w-sm"
          placeholder={t('app.reports.searchLearners')}
          aria-label={t('app.reports.searchLearners')}
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
      </div>

      {cardsRead.state !== 'ready' ? (
        <QueryState read={cardsRead} loading={<ListSkeleton rows={4} />}>
          {null}
        </QueryState>
      ) : rows.length === 0 ? (
        <EmptyState title={t('app.reports.emptyNoStudentsTitle')} hint={t('app.reports.emptyNoStudentsHint')} />
      ) : kept.length === 0 ? (
        <EmptyState title={t('app.reports.emptyNoMatchTitle')} hint={t('app.reports.emptyNoMatchHint')} />
      ) : (
        <div className="grid gap-4 lg:grid-cols-2 print:block">
          {kept.map((row) => (
            <Card
              key={row.student.id}
              className="print-sheet break-inside-avoid print:mb-6"
              data-testid="report-batch-card"
            >
              <CardContent className="space-y-4 p-6">
                <div className="flex items-start justify-between gap-4">
                  <div>
                    <p className="text-lg font-semibold">{fullName(row.student)}</p>
                    <p className="text-sm text-muted-foreground">
                      {schoolName} · {className}
                    </p>
                  </div>
                  <Button asChild variant="outline" size="sm" className="no-print">
                    <Link to="/report-cards/$studentId" params={{ studentId: row.student.id }}>
                      {t('app.reports.openCard')}
                    </Link>
                  </Button>
                </div>
                {row.subjects.length === 0 ? (
                  <p className="text-sm text-muted-foreground">{t('app.reports.noSubjectsAssigned')}</p>
                ) : (
                  <ul className="divide-y text-sm">
                    {row.subjects.map((subject) => {
                      const band = subject.average === null ? null : bandForScore((subject.average / 20) * scale, bands)
                      return (
                        <li key={subject.id} className="flex items-center justify-between gap-2 py-1.5">
                          <span>
                            {subject.name ?? t('app.reports.subjectFallback')}{' '}
                            <span className="text-muted-foreground">×{subject.coefficient}</span>
                          </span>
                          <span className="flex items-center gap-2">
                            {band ? <Badge variant="secondary">{band.grade}</Badge> : null}
                            <span className="tabular-nums">{outOf20(subject.average)}</span>
                          </span>
                        </li>
                      )
                    })}
                  </ul>
                )}
                <dl className="grid grid-cols-3 gap-3 text-sm">
                  <Figure term={t('app.reports.overallAverage')}>{outOf20(row.overall)}</Figure>
                  <Figure term={t('app.reports.classPosition')}>
                    {row.position === null
                      ? '—'
                      : t('app.reports.positionOf', { position: row.position, total: row.of })}
                  </Figure>
                  <Figure term={t('app.reports.attendance')}>
                    {row.attendance.rate === null ? '—' : `${row.attendance.rate}%`}{' '}
                    <span className="text-xs font-normal text-muted-foreground">
                      {t('app.reports.daysCount', { count: row.attendance.days })}
                    </span>
                  </Figure>
                </dl>
              </CardContent>
            </Card>
          ))}
        </div>
      )}
    </div>
  )
}

function Figure({ term, children }: { term: string; children: ReactNode }) {
  return (
    <div>
      <dt className="text-xs uppercase tracking-wide text-muted-foreground">{term}</dt>
      <dd className="mt-0.5 font-semibold tabular-nums">{children}</dd>
    </div>
  )
}

export const component = ReportsPage
