import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowLeft, BookOpen, CalendarDays, DoorOpen, Mail, Phone, Users } from 'lucide-react'
import { AuthenticatedTeachersTeacherIdRoute } from '../../../core/routing/route-apis'
import { useTeacher, useTeacherClasses } from '../../../data/hooks/core-queries'
import { DAY_NAMES, formatTime } from '../../../data/values/format'
import { AttendanceMeter } from '../../../ui/attendance-meter'
import { Badge } from '../../../ui/badge'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { DetailSkeleton } from '../../../ui/skeletons'
import { SummaryCard } from '../../../ui/summary-card'
import { TeacherAccessCard } from '../invites/access-cards'
import { initials } from './teacher-model'
import type { Teacher } from './teacher-model'
import { useTeacherInsight } from './use-teacher-insights'

export function TeacherProfilePage() {
  const { t } = useTranslation()
  const { teacherId } = AuthenticatedTeachersTeacherIdRoute.useParams()
  const teacherQuery = useTeacher(teacherId)
  const { data: classData } = useTeacherClasses(teacherId)
  const { insight, read: insightsRead } = useTeacherInsight(teacherId)

  if (teacherQuery.isLoading) return <DetailSkeleton />
  const teacher = teacherQuery.data as unknown as Teacher | null | undefined
  if (!teacher) return <p className="text-sm text-muted-foreground">{t('app.teacherDetail.notFound')}</p>

  const classes = classData ?? []
  const learners = insight?.students ?? 0
  const taught = insight?.classes ?? 0
  const contact: [string, string | null][] = [
    [t('app.teachers.subject'), teacher.subject],
    [t('app.teachers.email'), teacher.email],
    [t('app.teachers.phone'), teacher.phone],
  ]

  return (
    <div className="space-y-6">
      <Link
        to="/teachers"
        className="inline-flex items-center gap-2 text-sm text-muted-foreground hover:text-foreground"
      >
        <ArrowLeft className="size-4" /> {t('app.teacherDetail.back')}
      </Link>
      <section className="hero-surface card-premium relative overflow-hidden rounded-3xl p-6 text-white sm:p-8">
        <div className="dot-grid pointer-events-none absolute inset-0 text-white/10" />
        <div className="relative flex items-center gap-5">
          <span className="hero-glass flex size-16 items-center justify-center rounded-2xl text-xl font-semibold">
            {initials(teacher.full_name)}
          </span>
          <div className="space-y-1">
            <p className="eyebrow text-white/70">{teacher.subject || t('app.teacherDetail.teachingStaff')}</p>
            <h1 className="display-face text-3xl">{teacher.full_name}</h1>
            <p className="text-white/80">{t('app.teacherDetail.summary', { classes: taught, learners })}</p>
            <div className="flex flex-wrap gap-2 pt-1 text-sm">
              {teacher.email ? (
                <span className="hero-glass inline-flex items-center gap-1 rounded-full px-3 py-1">
                  <Mail className="size-3" /> {teacher.email}
                </span>
              ) : null}
              {teacher.phone ? (
                <span className="hero-glass inline-flex items-center gap-1 rounded-full px-3 py-1">
                  <Phone className="size-3" /> {teacher.phone}
                </span>
              ) : null}
            </div>
          </div>
        </div>
      </section>

      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <SummaryCard icon={BookOpen} label={t('app.teacherDetail.stats.classes')} value={taught} read={insightsRead} />
        <SummaryCard icon={Users} label={t('app.teacherDetail.stats.learners')} value={learners} read={insightsRead} />
        <SummaryCard
          icon={CalendarDays}
          label={t('app.teacherDetail.stats.timetable')}
          value={insight?.scheduled ?? 0}
          read={insightsRead}
        />
        <SummaryCard
          icon={Users}
          label={t('app.teacherDetail.attendance')}
          value={<AttendanceMeter rate={insight?.attendanceRate ?? null} />}
          read={insightsRead}
        />
      </div>

      <div className="grid gap-6 lg:grid-cols-2">
        <Card>
          <CardHeader>
            <CardTitle>{t('app.teacherDetail.contactInfo')}</CardTitle>
          </CardHeader>
          <CardContent className="space-y-4">
            <dl className="grid grid-cols-2 gap-3 text-sm">
              {contact.map(([term, value]) => (
                <div key={term}>
                  <dt className="text-muted-foreground">{term}</dt>
                  <dd className="font-medium">{value || '—'}</dd>
                </div>
              ))}
            </dl>
            <div className="flex items-center justify-between border-t pt-3 text-sm">
              <span className="text-muted-foreground">{t('app.teacherDetail.portalAccess')}</span>
              {teacher.profile_id ? (
                <Badge variant="secondary">{t('app.teachers.portalActive')}</Badge>
              ) : (
                <Badge variant="outline">{t('app.teachers.invitePending')}</Badge>
              )}
            </div>
          </CardContent>
        </Card>
        <Card>
          <CardHeader>
            <CardTitle>{t('app.teacherDetail.assignedClasses', { count: classes.length })}</CardTitle>
          </CardHeader>
          <CardContent>
            {classes.length === 0 ? (
              <p className="text-sm text-muted-foreground">{t('app.teacherDetail.noClasses')}</p>
            ) : (
              <ul className="space-y-2">
                {classes.map((klass) => {
                  const day = typeof klass.day_of_week === 'number' ? klass.day_of_week : null
                  return (
                    <li key={String(klass.id)}>
                      <Link
                        to="/classes/$classId"
                        params={{ classId: String(klass.id) }}
                        className="flex items-center gap-3 rounded-lg border p-3 hover:bg-muted/50"
                      >
                        <span className="flex size-9 items-center justify-center rounded-lg bg-primary/10 text-primary">
                          <BookOpen className="size-4" />
                        </span>
                        <span className="min-w-0">
                          <span className="block font-medium">{String(klass.name)}</span>
                          <span className="flex flex-wrap items-center gap-3 text-xs text-muted-foreground">
                            {day !== null ? (
                              <span className="inline-flex items-center gap-1">
                                <CalendarDays className="size-3" /> {DAY_NAMES[day]} {formatTime(klass.start_time)}
                              </span>
                            ) : null}
                            {klass.room ? (
                              <span className="inline-flex items-center gap-1">
                                <DoorOpen className="size-3" /> {String(klass.room)}
                              </span>
                            ) : null}
                          </span>
                        </span>
                      </Link>
                    </li>
                  )
                })}
              </ul>
            )}
          </CardContent>
        </Card>
      </div>

      <TeacherAccessCard teacherId={teacherId} hasAccount={Boolean(teacher.profile_id)} />
    </div>
  )
}
