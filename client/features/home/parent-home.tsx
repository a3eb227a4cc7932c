import { useEffect, useState } from 'react'
import { useProfile } from '../../data/hooks/profile'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { PageSkeleton } from '../../ui/skeletons'
import { Tabs, TabsContent, TabsList, TabsTrigger } from '../../ui/tabs'
import { StudentAttendanceHistory } from '../assessment/attendance/student-attendance-history'
import { StudentMarksPanel } from '../assessment/marks/student-marks-panel'
import { AnnouncementsFeed } from '../communication/announcements/announcements-feed'
import { ParentFeeSummary, StudentPaymentsCard } from '../finance'
import { useMyChildren } from '../people'
import type { ChildLink } from '../people'
import { selectedChild } from './home-figures'
import { LinkChildForm } from './link-child-form'
import { HomeNotice, ReadFailedNotice } from './record-notice'
import { ReportCardLink } from './student-home'

const childName = (link: ChildLink) => `${link.students?.first_name ?? ''} ${link.students?.last_name ?? ''}`.trim()

function ChildPanel({ link }: { link: ChildLink }) {
  const studentId = link.student_id
  return (
    <div className="space-y-4" data-testid="child-panel">
      <div className="flex flex-wrap items-start justify-between gap-4">
        <div>
          <h2 className="text-xl font-semibold">{childName(link)}</h2>
          <p className="text-sm text-muted-foreground">
            {link.relationship || 'Parent'}
            {link.students?.grade_level ? ` · ${link.students.grade_level}` : ''}
          </p>
        </div>
        <ReportCardLink studentId={studentId} />
      </div>
      <Tabs defaultValue="attendance">
        <TabsList>
          <TabsTrigger value="attendance">Attendance</TabsTrigger>
          <TabsTrigger value="grades">Grades</TabsTrigger>
          <TabsTrigger value="fees">Fees</TabsTrigger>
          <TabsTrigger value="announcements">Announcements</TabsTrigger>
        </TabsList>
        <TabsContent value="attendance">
          <StudentAttendanceHistory studentId={studentId} />
        </TabsContent>
        <TabsContent value="grades">
          <StudentMarksPanel studentId={studentId} />
        </TabsContent>
        <TabsContent value="fees" className="space-y-4">
          <StudentPaymentsCard studentId={studentId} readOnly />
          <ParentFeeSummary studentId={studentId} />
        </TabsContent>
        <TabsContent value="announcements">
          <AnnouncementsFeed title="From your school" />
        </TabsContent>
      </Tabs>
    </div>
  )
}

export function ParentHome() {
  const { data: profile } = useProfile()
  const children = useMyChildren()
  const links = children.data
  const [selected, setSelected] = useState<string | null>(null)
  useEffect(() => setSelected((current) => selectedChild(current, links)), [links])

  if (children.isLoading) return <PageSkeleton />
  const chosen = links?.find((link) => link.student_id === selected) ?? null

  return (
    <div className="space-y-6">
      <div>
        <h1 className="text-2xl font-semibold">{profile?.schools?.name || 'Parent portal'}</h1>
        <p className="text-sm text-muted-foreground">Follow your child's attendance and results.</p>
      </div>
      {children.isError ? (
        <ReadFailedNotice error={children.error} />
      ) : !links || links.length === 0 ? (
        <HomeNotice title="No child linked yet">
          <p className="mb-4">Ask the school for an invite code, then add it below.</p>
          <LinkChildForm />
        </HomeNotice>
      ) : (
        <>
          {links.length > 1 ? (
            <div className="flex flex-wrap gap-2" data-testid="child-switcher">
              {links.map((link) => (
                <Button
                  key={link.id}
                  size="sm"
                  variant={link.student_id === selected ? 'default' : 'outline'}
                  onClick={() => setSelected(link.student_id)}
                >
                  {childName(link)}
                </Button>
              ))}
            </div>
          ) : null}
          {chosen ? <ChildPanel link={chosen} /> : null}
          <Card>
            <CardHeader>
              <CardTitle>Add another child</CardTitle>
            </CardHeader>
            <CardContent>
              <LinkChildForm />
            </CardContent>
          </Card>
        </>
      )}
    </div>
  )
}
