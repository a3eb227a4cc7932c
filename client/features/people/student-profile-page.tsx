import { useState } from 'react'
import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowLeft, FileText, IdCard, Plus, X } from 'lucide-react'
import { errorText } from '../../core/error-text'
import { AuthenticatedStudentsStudentIdRoute } from '../../core/routing/route-apis'
import { useClasses, useEnrollment, useStudent, useStudentClasses } from '../../data/hooks/core-queries'
import { useProfile } from '../../data/hooks/profile'
import { Badge } from '../../ui/badge'
import { Button, buttonVariants } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { DetailSkeleton } from '../../ui/skeletons'
import { Tabs, TabsContent, TabsList, TabsTrigger } from '../../ui/tabs'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { StudentAttendanceHistory } from '../assessment/attendance/student-attendance-history'
import { StudentMarksPanel } from '../assessment/marks/student-marks-panel'
import { StudentChargesCard, StudentPaymentsCard } from '../finance'
import { ParentAccessCard, StudentAccessCard } from './invites/access-cards'
import { enrolOptions, scheduleLine } from './profile/enrolment-lines'
import type { Enrolment } from './profile/enrolment-lines'

function EnrolledClasses({ studentId }: { studentId: string }) {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const { data: enrolmentData } = useStudentClasses(studentId)
  const { data: classData } = useClasses()
  const { enroll, unenroll } = useEnrollment()
  const once = useSubmitOnce()
  const [choice, setChoice] = useState('')
  const enrolments: readonly Enrolment[] = enrolmentData ?? []
  const options = enrolOptions(classData ?? [], enrolments)

  const submit = () => {
    const schoolId = profile?.school_id
    if (!choice || !schoolId) return
    void once.submit(async () => {
      await enroll.mutateAsync({ school_id: schoolId, student_id: studentId, class_id: choice, newId: once.newId() })
      setChoice('')
      toast.success(t('students.detail.enroll'))
    }, t('students.saveError'))
  }
  // A refused removal must not look like it worked: the row stays and the reason shows.
  const remove = (id: string) =>
    unenroll.mutate(id, { onError: (error) => toast.error(errorText(error, t('students.saveError'))) })

  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('students.detail.enrolledClasses')}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-4">
        {enrolments.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('students.detail.notEnrolled')}</p>
        ) : null}
        <ul className="divide-y" data-testid="enrolled-classes">
          {enrolments.map((row) =>
            row.classes ? (
              <li key={row.id} className="flex items-center justify-between gap-3 py-2">
                <div className="min-w-0">
                  <Link
                    to="/classes/$classId"
                    params={{ classId: row.classes.id }}
                    className="font-medium hover:underline"
                  >
                    {row.classes.name}
                  </Link>
                  <p className="text-sm text-muted-foreground">
                    {row.classes.teachers?.full_name ?? t('dashboard.unassigned')}
                    {row.classes.subject ? ` · ${row.classes.subject}` : ''}
                  </p>
                  <p className="text-xs text-muted-foreground">{scheduleLine(row.classes)}</p>
                </div>
                <Button
                  variant="ghost"
                  size="icon"
                  aria-label={t('students.detail.remove')}
                  onClick={() => remove(row.id)}
                >
                  <X />
                </Button>
              </li>
            ) : null,
          )}
        </ul>
        <div className="flex flex-wrap gap-2">
          <Select value={choice} onValueChange={setChoice}>
            <SelectTrigger className="w-56" aria-label={t('students.detail.enroll')}>
              <SelectValue placeholder={t('students.detail.enroll')} />
            </SelectTrigger>
            <SelectContent>
              {options.map((klass) => (
                <SelectItem key={klass.id} value={klass.id}>
                  {klass.name}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
          <Button onClick={submit} disabled={!choice || once.pending}>
            <Plus /> {t('students.detail.enroll')}
          </Button>
        </div>
      </CardContent>
    </Card>
  )
}

export function StudentProfilePage() {
  const { t } = useTranslation()
  const { studentId } = AuthenticatedStudentsStudentIdRoute.useParams()
  const { data: student, isLoading } = useStudent(studentId)

  if (isLoading) return <DetailSkeleton />
  if (!student) return <p className="text-sm text-muted-foreground">{t('students.empty')}</p>

  const contact: [string, string | null][] = [
    [t('students.grade'), student.grade_level],
    [t('students.status'), student.status],
    [t('students.email'), student.email],
    [t('students.phone'), student.phone],
    [t('students.guardian'), student.guardian_name],
    [t('students.guardianPhone'), student.guardian_phone],
  ]
  const active = student.status === 'active'

  return (
    <div className="space-y-6">
      <Link
        to="/students"
        className="inline-flex items-center gap-2 text-sm text-muted-foreground hover:text-foreground"
      >
        <ArrowLeft className="size-4" /> {t('students.detail.back')}
      </Link>
      <div className="flex flex-wrap items-start justify-between gap-4">
        <div className="space-y-2">
          <h1 className="text-2xl font-semibold" data-testid="student-name">
            {student.first_name} {student.last_name}
          </h1>
          <Badge variant={active ? 'default' : 'secondary'}>
            {active ? t('students.active') : t('students.inactive')}
          </Badge>
        </div>
        <div className="flex gap-2">
          <Link to="/report-cards/$studentId" params={{ studentId }} className={buttonVariants({ variant: 'outline' })}>
            <FileText /> {t('app.studentDetail.viewReportCard')}
          </Link>
          <Link to="/id-cards/$studentId" params={{ studentId }} className={buttonVariants({ variant: 'outline' })}>
            <IdCard /> {t('app.studentDetail.idCard')}
          </Link>
        </div>
      </div>
      <Tabs defaultValue="overview">
        <TabsList>
          <TabsTrigger value="overview">{t('app.studentDetail.tabs.overview')}</TabsTrigger>
          <TabsTrigger value="attendance">{t('app.studentDetail.tabs.attendance')}</TabsTrigger>
          <TabsTrigger value="grades">{t('app.studentDetail.tabs.grades')}</TabsTrigger>
          <TabsTrigger value="fees">{t('app.studentDetail.tabs.fees')}</TabsTrigger>
        </TabsList>
        <TabsContent value="overview" className="space-y-6">
          <div className="grid gap-6 lg:grid-cols-2">
            <Card>
              <CardHeader>
                <CardTitle>{t('students.detail.contactInfo')}</CardTitle>
              </CardHeader>
              <CardContent>
                <dl className="grid grid-cols-2 gap-3 text-sm">
                  {contact.map(([term, value]) => (
                    <div key={term}>
                      <dt className="text-muted-foreground">{term}</dt>
                      <dd className="font-medium">{value || t('common.none')}</dd>
                    </div>
                  ))}
                </dl>
              </CardContent>
            </Card>
            <EnrolledClasses studentId={studentId} />
          </div>
          <div className="grid gap-6 lg:grid-cols-2">
            <ParentAccessCard studentId={studentId} />
            <StudentAccessCard studentId={studentId} hasAccount={Boolean(student.profile_id)} />
          </div>
        </TabsContent>
        <TabsContent value="attendance">
          <StudentAttendanceHistory studentId={studentId} />
        </TabsContent>
        <TabsContent value="grades">
          <StudentMarksPanel studentId={studentId} />
        </TabsContent>
        <TabsContent value="fees" className="space-y-6">
          <StudentPaymentsCard studentId={studentId} />
          <StudentChargesCard studentId={studentId} />
        </TabsContent>
      </Tabs>
    </div>
  )
}

export const component = StudentProfilePage
