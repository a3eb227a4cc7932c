import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { Link } from '@tanstack/react-router'
import { X } from 'lucide-react'
import { errorText } from '../../core/error-text'
import { useEnrollment, useRoster, useStudentNames } from '../../data/hooks/core-queries'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { toast } from '../../ui/toaster'
import { useConfirm } from '../../ui/confirm-dialog'
import { useSubmitOnce } from '../../ui/use-submit-once'

/** Roster rows are read in no fixed order; they show by last name, then first name. */
const nameKey = (row: { students?: { first_name?: string | null; last_name?: string | null } | null }) =>
  `${row.students?.last_name ?? ''} ${row.students?.first_name ?? ''}`

export function ClassRosterCard({
  classId,
  schoolId,
  isAdmin,
}: {
  classId: string
  schoolId: string | null
  isAdmin: boolean
}) {
  const { t } = useTranslation()
  const { data: roster } = useRoster(classId)
  const [picking, setPicking] = useState(false)
  const { data: students } = useStudentNames(isAdmin && picking)
  const { enroll, unenroll } = useEnrollment()
  const once = useSubmitOnce()
  const { confirm, dialog } = useConfirm()
  const [studentId, setStudentId] = useState('')

  const rows = useMemo(() => [...(roster ?? [])].sort((a, b) => nameKey(a).localeCompare(nameKey(b))), [roster])
  const enrolled = new Set(rows.map((row) => row.student_id))
  const available = (students ?? []).filter((student) => !enrolled.has(student.id))

  const add = async () => {
    if (!studentId || !schoolId) return
    await once.submit(async () => {
      await enroll.mutateAsync({ school_id: schoolId, student_id: studentId, class_id: classId, newId: once.newId() })
      setStudentId('')
      toast.success(t('app.classDetail.toastStudentEnrolled'))
    }, t('app.classDetail.toastEnrollError'))
  }

  return (
    <Card data-testid="roster">
      {dialog}
      <CardHeader>
        <CardTitle className="text-base">{t('app.classDetail.roster', { count: rows.length })}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-2">
        {rows.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.classDetail.noStudentsEnrolled')}</p>
        ) : null}
        {rows.map((row) => {
          const student = row.students
          if (!student) return null
          const name = `${student.first_name} ${student.last_name}`
          return (
            <div
              key={row.id}
              className="flex items-center justify-between gap-2 rounded-md border px-3 py-2 text-sm"
              data-testid="roster-row"
            >
              <span>
                {isAdmin ? (
                  <Link
                    to="/students/$studentId"
                    params={{ studentId: student.id }}
                    className="font-medium hover:underline"
                  >
                    {name}
                  </Link>
                ) : (
                  <span className="font-medium">{name}</span>
                )}
                <span className="ml-2 text-muted-foreground">{student.grade_level || '—'}</span>
              </span>
              {isAdmin ? (
                <Button
                  variant="ghost"
                  size="icon"
                  aria-label={t('app.classDetail.removeStudentAria')}
                  onClick={() =>
                    void confirm({
                      title: t('common.confirm.title', { name }),
                      body: t('common.confirm.enrollment'),
                      confirmLabel: t('common.confirm.remove'),
                    }).then((yes) =>
                      yes
                        ? unenroll
                            .mutateAsync(row.id)
                            .catch((failure) =>
                              toast.error(errorText(failure, t('app.classDetail.toastRemoveStudentError'))),
                            )
                        : undefined,
                    )
                  }
                >
                  <X />
                </Button>
              ) : null}
            </div>
          )
        })}
        {isAdmin ? (
          <div className="flex gap-2 border-t pt-3">
            <Select value={studentId} onValueChange={setStudentId} onOpenChange={(open) => open && setPicking(true)}>
              <SelectTrigger aria-label={t('app.classDetail.addStudentPlaceholder')}>
                <SelectValue placeholder={t('app.classDetail.addStudentPlaceholder')} />
              </SelectTrigger>
              <SelectContent>
                {available.map((student) => (
                  <SelectItem key={student.id} value={student.id}>
                    {`${student.first_name} ${student.last_name}`}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
            <Button disabled={!studentId || once.pending} onClick={() => void add()}>
              {t('app.classDetail.enroll')}
            </Button>
          </div>
        ) : null}
      </CardContent>
    </Card>
  )
}
