import { useMemo } from 'react'
import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import {
  ArrowUpRight,
  BookOpen,
  CalendarCheck,
  CalendarClock,
  Megaphone,
  Receipt,
  UserPlus,
  UserRound,
  Users,
} from 'lucide-react'
import type { LucideIcon } from 'lucide-react'
import { DAY_NAMES, formatMoney } from '../../data/values/format'
import { useProfile } from '../../data/hooks/profile'
import { todayLocal } from '../../data/values/local-date'
import { useAggregate, useDefinedQuery } from '../../data/hooks/table-hooks'
import { attendanceStatusCounts, classCount, latestAnnouncements, teacherCount } from './queries'
import { cn } from '../../ui/cn'
import { FigureValue, readStatus } from '../../ui/query-state'
import type { ReadStatus } from '../../ui/query-state'
import { useFeeSums } from '../finance/finance-queries'
import { studentGradeCounts } from '../schedule/queries'
import { useSchedulePeriods } from '../schedule/schedule-hooks'
import { ScheduleOverview } from '../schedule/schedule-overview'
import { adminFigures, NO_FEES, totalCount } from './home-figures'

type HomePath =
  '/students' | '/attendance' | '/finance' | '/announcements' | '/classes' | '/teachers' | '/communication'

function CountCard({
  to,
  label,
  value,
  icon: Icon,
  testId,
  read,
}: {
  to: HomePath
  label: string
  value: number | undefined
  icon: LucideIcon
  testId: string
  read: ReadStatus
}) {
  const { t } = useTranslation()
  return (
    <Link to={to} className="group gradient-border card-soft rounded-2xl bg-card p-5 transition hover:shadow-md">
      <div className="flex items-center justify-between">
        <p className="text-sm text-muted-foreground">{label}</p>
        <Icon className="size-5 text-primary" />
      </div>
      <div className="mt-2 text-3xl font-semibold tabular-nums" data-testid={testId}>
        <FigureValue read={read}>{value}</FigureValue>
      </div>
      <p className="mt-1 flex items-center gap-1 text-xs text-primary opacity-0 transition group-hover:opacity-100">
        {t('dashboard.viewAll')} <ArrowUpRight className="size-3" />
      </p>
    </Link>
  )
}

function Bar({ rate }: { rate: number | null }) {
  return (
    <div className="mt-3 h-1.5 overflow-hidden rounded-full bg-muted">
      <div className="h-full rounded-full bg-primary" style={{ width: `${Math.min(rate ?? 0, 100)}%` }} />
    </div>
  )
}

function SummaryCard({
  to,
  title,
  children,
  testId,
}: {
  to: HomePath
  title: string
  children: React.ReactNode
  testId: string
}) {
  return (
    <Link to={to} className="card-soft rounded-2xl border bg-card p-5 transition hover:shadow-md" data-testid={testId}>
      <p className="text-sm text-muted-foreground">{title}</p>
      {children}
    </Link>
  )
}

export function AdminHome() {
  const { t, i18n } = useTranslation()
  const { data: profile } = useProfile()
  // Counted where the records are kept; the grade chart below shares the students' count.
  const students = useAggregate(studentGradeCounts)
  const classes = useAggregate(classCount)
  const teachers = useAggregate(teacherCount)
  const slots = useSchedulePeriods()
  const fees = useFeeSums()
  const announcements = useDefinedQuery(latestAnnouncements)

  const now = new Date()
  const today = todayLocal(now)
  // Only today's records, counted by status where they are kept.
  const attendance = useAggregate(attendanceStatusCounts, { eq: { date: today } })
  const figures = useMemo(
    () =>
      adminFigures({
        todayCounts: attendance.data ?? [],
        fees: fees.data ?? NO_FEES,
        now: new Date(),
      }),
    // Recomputed when a list or the calendar day changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps -- `today` is the day change that should recompute
    [attendance.data, fees.data, today],
  )
  const weekday = now.getDay()
  const dayName = DAY_NAMES[weekday]
  const todaysClasses = (slots.data ?? []).filter((slot) => slot.day_of_week === weekday).length
  const latest = announcements.data?.[0]
  const schoolName = profile?.schools?.name
  const longDate = now.toLocaleDateString(i18n.language, { day: 'numeric', month: 'long', year: 'numeric' })

  const actions: { to: HomePath; label: string; icon: LucideIcon }[] = [
    { to: '/students', label: t('dashboard.addStudent'), icon: UserPlus },
    { to: '/attendance', label: t('dashboard.markAttendance'), icon: CalendarCheck },
    { to: '/finance', label: t('dashboard.recordPayment'), icon: Receipt },
    { to: '/announcements', label: t('dashboard.postNews'), icon: Megaphone },
  ]

  return (
    <div className="space-y-6">
      <section className="hero-surface card-premium relative overflow-hidden rounded-3xl p-6 text-white sm:p-8">
        <div className="dot-grid pointer-events-none absolute inset-0 text-white/10" />
        <div className="relative space-y-4">
          <p className="eyebrow text-white/70">{t('dashboard.eyebrow')}</p>
          <h1 className="display-face text-3xl sm:text-4xl">{schoolName || t('nav.dashboard')}</h1>
          <p className="text-sm text-white/80">
            {t('dashboard.todayIs', { day: dayName, date: longDate })} · {t('dashboard.subtitle')}
          </p>
          <div className="flex flex-wrap gap-2">
            {actions.map(({ to, label, icon: Icon }) => (
              <Link
                key={to}
                to={to}
                className="hero-glass inline-flex items-center gap-2 rounded-full px-4 py-2 text-sm font-medium"
              >
                <Icon className="size-4" /> {label}
              </Link>
            ))}
          </div>
        </div>
      </section>

      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <CountCard
          to="/students"
          label={t('dashboard.students')}
          value={totalCount(students.data)}
          read={readStatus(students)}
          icon={Users}
          testId="count-students"
        />
        <CountCard
          to="/classes"
          label={t('dashboard.classes')}
          value={totalCount(classes.data)}
          read={readStatus(classes)}
          icon={BookOpen}
          testId="count-classes"
        />
        <CountCard
          to="/teachers"
          label={t('dashboard.teachers')}
          value={totalCount(teachers.data)}
          read={readStatus(teachers)}
          icon={UserRound}
          testId="count-teachers"
        />
        <CountCard
          to="/classes"
          label={t('dashboard.today', { day: dayName })}
          value={todaysClasses}
          read={readStatus(slots)}
          icon={CalendarClock}
          testId="count-today"
        />
      </div>

      <div className="grid gap-4 lg:grid-cols-3">
        <SummaryCard to="/attendance" title={t('dashboard.attendanceToday')} testId="attendance-today">
          <FigureValue read={readStatus(attendance)}>
            <p className="mt-2 text-2xl font-semibold tabular-nums">
              {figures.attendanceRate === null ? t('dashboard.notMarked') : `${figures.attendanceRate}%`}
            </p>
            <Bar rate={figures.attendanceRate} />
            <p className="mt-2 text-xs text-muted-foreground">
              {t('dashboard.recordsToday', { count: figures.markedToday })}
            </p>
          </FigureValue>
        </SummaryCard>
        <SummaryCard to="/finance" title={t('dashboard.feesCollected')} testId="fees-collected">
          <FigureValue read={readStatus(fees)}>
            <p className="mt-2 text-2xl font-semibold tabular-nums">{formatMoney(figures.collected)}</p>
            <Bar rate={figures.collectionRate} />
            <p className="mt-2 text-xs text-muted-foreground">
              {t('dashboard.outstanding', { amount: formatMoney(figures.outstanding) })}
              {figures.collectionRate === null
                ? null
                : ` · ${t('dashboard.collectionRate')} ${figures.collectionRate}%`}
            </p>
          </FigureValue>
        </SummaryCard>
        <SummaryCard to="/communication" title={t('dashboard.latestAnnouncement')} testId="latest-announcement">
          <FigureValue read={readStatus(announcements)}>
            <p className={cn('mt-2 line-clamp-2 font-semibold', !latest && 'text-muted-foreground')}>
              {latest ? latest.title : t('dashboard.nothingPublished')}
            </p>
            <p className="mt-1 line-clamp-3 text-sm text-muted-foreground">
              {latest ? latest.body : t('dashboard.publishPrompt')}
            </p>
          </FigureValue>
        </SummaryCard>
      </div>

      <ScheduleOverview />
    </div>
  )
}
