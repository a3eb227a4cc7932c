import { useMemo } from 'react'
import { Link } from '@tanstack/react-router'
import { BookOpen, CalendarRange, Clock } from 'lucide-react'
import { useClasses, useMyClassIds } from '../../data/hooks/core-queries'
import { DAY_NAMES, formatTime } from '../../data/values/format'
import { useProfile } from '../../data/hooks/profile'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { EmptyState } from '../../ui/empty-state'
import { PageSkeleton } from '../../ui/skeletons'
import { useTeacherSlots } from '../academics/timetable-hooks'
import { AnnouncementsFeed } from '../communication/announcements/announcements-feed'
import { useMyTeacher } from '../people'
import { teacherWeek } from './home-figures'
import { HomeNotice, ReadFailedNotice, schoolLabel } from './record-notice'

export function TeacherHome() {
  const { data: profile } = useProfile()
  const teacher = useMyTeacher()
  const classIds = useMyClassIds()
  const allClasses = useClasses()
  const me = teacher.data
  const slots = useTeacherSlots(me?.id ?? null, classIds)
  // Only this teacher's classes and periods: inside the desktop shell the mirror holds the whole school.
  const classes = useMemo(
    () => (allClasses.data ?? []).filter((klass) => classIds.has(klass.id)),
    [allClasses.data, classIds],
  )
  const week = useMemo(() => (me ? teacherWeek(slots.data ?? [], me.id, classIds) : []), [slots.data, me, classIds])

  if (teacher.isLoading) return <PageSkeleton />
  if (teacher.isError) return <ReadFailedNotice error={teacher.error} />
  if (!me)
    return (
      <HomeNotice title="No teacher record linked">
        Your account isn't linked to a staff record yet. Please contact your school.
      </HomeNotice>
    )

  return (
    <div className="space-y-6">
      <div>
        <h1 className="text-2xl font-semibold">{me.full_name}</h1>
        <p className="text-sm text-muted-foreground">
          {schoolLabel(profile?.schools?.name)} · {classes.length} {classes.length === 1 ? 'class' : 'classes'}
        </p>
      </div>

      <Card>
        <CardHeader>
          <CardTitle className="flex items-center gap-2">
            <BookOpen className="size-4" /> My classes
          </CardTitle>
        </CardHeader>
        <CardContent>
          {classes.length === 0 ? (
            <EmptyState title="No classes assigned yet" hint="Your school will assign you to classes." />
          ) : (
            <ul className="divide-y" data-testid="my-classes">
              {classes.map((klass) => {
                const id = klass.id
                const day = typeof klass.day_of_week === 'number' ? klass.day_of_week : null
                return (
                  <li key={id} className="flex items-center justify-between gap-4 py-3">
                    <div>
                      <Link to="/classes/$classId" params={{ classId: id }} className="font-medium hover:underline">
                        {klass.name}
                      </Link>
                      <p className="text-sm text-muted-foreground">
                        {klass.subject || '—'}
                        {day !== null ? ` · ${DAY_NAMES[day]} ${formatTime(klass.start_time)}` : ''}
                        {klass.room ? ` · ${klass.room}` : ''}
                      </p>
                    </div>
                    <Link
                      to="/classes/$classId"
                      params={{ classId: id }}
                      className="text-sm font-medium text-primary hover:underline"
                    >
                      Attendance & marks
                    </Link>
                  </li>
                )
              })}
            </ul>
          )}
        </CardContent>
      </Card>

      <Card>
        <CardHeader>
          <CardTitle className="flex items-center gap-2">
            <CalendarRange className="size-4" /> My timetable this week
          </CardTitle>
        </CardHeader>
        <CardContent>
          {week.length === 0 ? (
            <EmptyState title="No periods scheduled" hint="Your school hasn't added you to the timetable yet." />
          ) : (
            <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-3" data-testid="my-week">
              {week.map(({ day, slots: periods }) => (
                <div key={day} className="rounded-xl border p-4" data-testid="week-day">
                  <p className="mb-2 font-semibold">{DAY_NAMES[day]}</p>
                  <ul className="space-y-2">
                    {periods.map((slot) => (
                      <li key={slot.id} className="text-sm">
                        <Link
                          to="/classes/$classId"
                          params={{ classId: slot.class_id }}
                          className="font-medium hover:underline"
                        >
                          {slot.classes?.name || 'Class'}
                        </Link>
                        <p className="text-muted-foreground">
                          {slot.subjects?.name || '—'}
                          {slot.room ? ` · ${slot.room}` : ''}
                        </p>
                        <p className="flex items-center gap-1 text-muted-foreground">
                          <Clock className="size-3" /> {formatTime(slot.start_time)} – {formatTime(slot.end_time)}
                        </p>
                      </li>
                    ))}
                  </ul>
                </div>
              ))}
            </div>
          )}
        </CardContent>
      </Card>

      <AnnouncementsFeed title="From your school" />
    </div>
  )
}
