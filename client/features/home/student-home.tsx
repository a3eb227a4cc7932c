import { Link } from '@tanstack/react-router'
import { FileText } from 'lucide-react'
import { useProfile } from '../../data/hooks/profile'
import { buttonVariants } from '../../ui/button'
import { PageSkeleton } from '../../ui/skeletons'
import { Tabs, TabsContent, TabsList, TabsTrigger } from '../../ui/tabs'
import { StudentAttendanceHistory } from '../assessment/attendance/student-attendance-history'
import { StudentMarksPanel } from '../assessment/marks/student-marks-panel'
import { AnnouncementsFeed } from '../communication/announcements/announcements-feed'
import { useMyStudent } from './my-records'
import { HomeNotice, ReadFailedNotice, schoolLabel } from './record-notice'

export function ReportCardLink({ studentId }: { studentId: string }) {
  return (
    <Link
      to="/report-cards/$studentId"
      params={{ studentId }}
      className={buttonVariants({ variant: 'outline', size: 'sm' })}
    >
      <FileText className="size-4" /> View report card
    </Link>
  )
}

export function StudentHome() {
  const { data: profile } = useProfile()
  const student = useMyStudent()
  const me = student.data

  if (student.isLoading) return <PageSkeleton />
  if (student.isError) return <ReadFailedNotice error={student.error} />
  if (!me)
    return (
      <HomeNotice title="No student record linked">
        Your account isn't linked to a student record yet. Please contact your school.
      </HomeNotice>
    )

  return (
    <div className="space-y-6">
      <div className="flex flex-wrap items-start justify-between gap-4">
        <div>
          <h1 className="text-2xl font-semibold">
            {me.first_name} {me.last_name}
          </h1>
          <p className="text-sm text-muted-foreground">
            {schoolLabel(profile?.schools?.name)}
            {me.grade_level ? ` · ${me.grade_level}` : ''}
          </p>
        </div>
        <ReportCardLink studentId={me.id} />
      </div>
      <Tabs defaultValue="attendance">
        <TabsList>
          <TabsTrigger value="attendance">Attendance</TabsTrigger>
          <TabsTrigger value="grades">Grades</TabsTrigger>
          <TabsTrigger value="announcements">Announcements</TabsTrigger>
        </TabsList>
        <TabsContent value="attendance">
          <StudentAttendanceHistory studentId={me.id} />
        </TabsContent>
        <TabsContent value="grades">
          <StudentMarksPanel studentId={me.id} />
        </TabsContent>
        <TabsContent value="announcements">
          <AnnouncementsFeed title="From your school" />
        </TabsContent>
      </Tabs>
    </div>
  )
}
