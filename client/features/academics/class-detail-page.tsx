import { useTranslation } from 'react-i18next'
import { Link, useParams } from '@tanstack/react-router'
import { ArrowLeft } from 'lucide-react'
import type { ReactNode } from 'react'
import { formatTime, useClass, useRoster } from '../../data/hooks/core-queries'
import { useProfile, useRole } from '../../data/hooks/profile'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { DetailSkeleton } from '../../ui/skeletons'
import { StatCard } from '../../ui/stat-card'
import { Tabs, TabsContent, TabsList, TabsTrigger } from '../../ui/tabs'
import { ClassAttendancePanel } from '../assessment/attendance/class-attendance-panel'
import { ClassMarksPanel } from '../assessment/marks/class-marks-panel'
import { useClassInsight, useTeachesClass } from './academic-hooks'
import { ClassRosterCard } from './class-roster-card'
import { ClassSubjectsCard } from './class-subjects-card'
import { dayName, teacherName } from './class-insights'
import { PageHeading } from './page-parts'

function Detail({ label, value }: { label: ReactNode; value: ReactNode }) {
  return (
    <div className="flex justify-between gap-4 border-b py-2 text-sm last:border-0">
      <dt className="text-muted-foreground">{label}</dt>
      <dd className="font-medium">{value}</dd>
    </div>
  )
}

const timeOrDash = (time: string | null) => (time ? formatTime(time) : '—')

export function ClassDetailPage() {
  const { t } = useTranslation()
  const { classId } = useParams({ from: '/_authenticated/classes/$classId' })
  const { data: profile } = useProfile()
  const { role } = useRole()
  const { data: klass, isLoading } = useClass(classId)
  const { data: roster } = useRoster(classId)
  const { insight, read: insightsRead } = useClassInsight(classId)
  const teaches = useTeachesClass(klass ?? null, role === 'teacher')

  if (isLoading) return <DetailSkeleton />
  if (!klass) return <p className="text-sm text-muted-foreground">{t('app.classDetail.notFound')}</p>

  const isAdmin = role === 'admin'
  const schoolId = profile?.school_id ?? null
  const day = dayName(klass.day_of_week)
  const schedule = day
    ? `${day} · ${timeOrDash(klass.start_time)} – ${timeOrDash(klass.end_time)}`
    : t('app.classDetail.noFixedSchedule')
  const ownClass = role !== 'teacher' || teaches
  const notYours = <p className="text-sm text-muted-foreground">{t('app.classDetail.notYourClass')}</p>

  return (
    <div className="space-y-6">
      <Link
        to={isAdmin ? '/classes' : '/dashboard'}
        className="inline-flex items-center gap-1 text-sm text-muted-foreground hover:text-foreground"
      >
        <ArrowLeft className="size-4" />
        {isAdmin ? t('app.classDetail.backToClasses') : t('app.classDetail.backToMyClasses')}
      </Link>
      <PageHeading
        eyebrow={t('app.classDetail.eyebrow')}
        title={klass.name}
        summary={[
          teacherName(klass) ?? t('app.classDetail.unassigned'),
          schedule,
          klass.room || t('app.classDetail.noRoom'),
        ].join(' · ')}
      />
      <div className="grid gap-4 sm:grid-cols-3">
        <StatCard
          label={t('app.classDetail.statStudents')}
          value={insight ? insight.students : (roster?.length ?? 0)}
          read={insightsRead}
        />
        <StatCard label={t('app.classDetail.statSubjects')} value={insight?.subjects.length ?? 0} read={insightsRead} />
        <StatCard
          read={insightsRead}
          label={t('app.classDetail.statAttendance')}
          value={
            insight?.attendanceRate !== null && insight?.attendanceRate !== undefined
              ? `${insight.attendanceRate}%`
              : '—'
          }
        />
      </div>
      <Tabs defaultValue="overview">
        <TabsList>
          <TabsTrigger value="overview">{t('app.classDetail.overview')}</TabsTrigger>
          <TabsTrigger value="attendance">{t('app.classDetail.attendance')}</TabsTrigger>
          <TabsTrigger value="marks">{t('app.classDetail.marks')}</TabsTrigger>
        </TabsList>
        <TabsContent value="overview" className="space-y-6">
          <div className="grid gap-6 lg:grid-cols-2">
            <Card>
              <CardHeader>
                <CardTitle className="text-base">{t('app.classDetail.classDetails')}</CardTitle>
              </CardHeader>
              <CardContent>
                <dl>
                  <Detail label={t('app.classDetail.detailRoom')} value={klass.room || '—'} />
                  <Detail label={t('app.classDetail.detailHomeroomTeacher')} value={teacherName(klass) ?? '—'} />
                  <Detail label={t('app.classDetail.detailDay')} value={day ?? '—'} />
                  <Detail label={t('app.classDetail.detailStarts')} value={timeOrDash(klass.start_time)} />
                  <Detail label={t('app.classDetail.detailEnds')} value={timeOrDash(klass.end_time)} />
                </dl>
              </CardContent>
            </Card>
            <ClassRosterCard classId={classId} schoolId={schoolId} isAdmin={isAdmin} />
          </div>
          <ClassSubjectsCard classId={classId} schoolId={schoolId} canManage={isAdmin} />
        </TabsContent>
        <TabsContent value="attendance">{ownClass ? <ClassAttendancePanel classId={classId} /> : notYours}</TabsContent>
        <TabsContent value="marks">{ownClass ? <ClassMarksPanel classId={classId} /> : notYours}</TabsContent>
      </Tabs>
    </div>
  )
}

export const component = ClassDetailPage
