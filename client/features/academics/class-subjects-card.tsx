import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { X } from 'lucide-react'
import { errorText } from '../../core/error-text'
import { useTeachers } from '../../data/hooks/core-queries'
import type { Insert, Update } from '../../data/schema/database'
import { useDefinedQuery, useTableDelete, useTableQuery, useTableSave } from '../../data/hooks/table-hooks'
import { classSubjectsWithTeachers } from './queries'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { TeacherItems } from './page-parts'
import { normaliseCoefficient } from './subject-coverage'
import { useConfirm } from '../../ui/confirm-dialog'

const NONE = 'none'

export function ClassSubjectsCard({
  classId,
  schoolId,
  canManage,
}: {
  classId: string
  schoolId: string | null
  canManage: boolean
}) {
  const { t } = useTranslation()
  const { data: subjects } = useTableQuery('subjects', { order: { column: 'name' } })
  const { data: teachers } = useTeachers()
  const { data: rows } = useDefinedQuery(classSubjectsWithTeachers, {
    eq: { class_id: classId },
  })
  const save = useTableSave('class_subjects')
  const once = useSubmitOnce()
  const remove = useTableDelete('class_subjects')
  const { confirm, dialog } = useConfirm()
  const [subjectId, setSubjectId] = useState('')
  const [teacherId, setTeacherId] = useState(NONE)

  const assigned = rows ?? []
  const taken = new Set(assigned.map((row) => row.subject_id))
  const available = (subjects ?? []).filter((subject) => !taken.has(subject.id))

  const failed = (failure: unknown) => toast.error(errorText(failure, t('common.errors.saveFailed')))
  const assign = async () => {
    const subject = available.find((row) => row.id === subjectId)
    if (!schoolId || !subject) return
    const values: Insert<'class_subjects'> = {
      school_id: schoolId,
      class_id: classId,
      subject_id: subjectId,
      teacher_id: teacherId === NONE ? null : teacherId,
      coefficient: normaliseCoefficient(subject.coefficient),
    }
    await once.submit(async () => {
      await save.mutateAsync({ newId: once.newId(), values })
      setSubjectId('')
      setTeacherId(NONE)
      toast.success(t('app.classDetail.toastSubjectAssigned'))
    }, t('common.errors.saveFailed'))
  }
  const changeTeacher = async (id: string, value: string) => {
    try {
      const values: Update<'class_subjects'> = { teacher_id: value === NONE ? null : value }
      await save.mutateAsync({ id, values })
      toast.success(t('app.classDetail.toastSubjectTeacherUpdated'))
    } catch (failure) {
      failed(failure)
    }
  }
  const teacherOptions = (
    <TeacherItems teachers={teachers} noneValue={NONE} noneLabel={t('app.classDetail.noSubjectTeacher')} />
  )

  return (
    <Card data-testid="class-subjects">
      {dialog}
      <CardHeader>
        <CardTitle className="text-base">{t('app.classDetail.subjectsInClass', { count: assigned.length })}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-3">
        {assigned.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.classDetail.noSubjectsAssigned')}</p>
        ) : null}
        {assigned.map((row) => {
          const subject = row.subjects
          const teacher = row.teachers
          return (
            <div
              key={row.id}
              className="flex flex-wrap items-center justify-between gap-3 rounded-lg border p-3"
              data-testid="class-subject"
            >
              <div>
                <p className="font-medium">
                  {subject?.name ?? ''}
                  {subject?.code ? ` · ${subject.code}` : ''}
                </p>
                <p className="text-xs text-muted-foreground">
                  {t('app.classDetail.coefficient', { value: row.coefficient })}
                </p>
              </div>
              {canManage ? (
                <div className="flex items-center gap-2">
                  <Select value={row.teacher_id || NONE} onValueChange={(value) => void changeTeacher(row.id, value)}>
                    <SelectTrigger className="w-52" aria-label={t('app.classDetail.subjectTeacherPlaceholder')}>
                      <SelectValue placeholder={t('app.classDetail.subjectTeacherPlaceholder')} />
                    </SelectTrigger>
                    <SelectContent>{teacherOptions}</SelectContent>
                  </Select>
                  <Button
                    variant="ghost"
                    size="icon"
                    aria-label={t('app.classDetail.removeSubjectAria')}
                    onClick={() =>
                      void confirm({
                        title: t('common.confirm.title', { name: subject?.name ?? '' }),
                        body: t('common.confirm.classSubject'),
                        confirmLabel: t('common.confirm.remove'),
                      }).then((yes) => (yes ? remove.mutateAsync(row.id).catch(failed) : undefined))
                    }
                  >
                    <X />
                  </Button>
                </div>
              ) : (
                <span className="text-sm text-muted-foreground">
                  {teacher?.full_name ?? t('app.classDetail.noSubjectTeacher')}
                </span>
              )}
            </div>
          )
        })}
        {canManage ? (
          <div className="flex flex-wrap items-center gap-2 border-t pt-3">
            <Select value={subjectId} onValueChange={setSubjectId}>
              <SelectTrigger className="w-52" aria-label={t('app.classDetail.addSubjectPlaceholder')}>
                <SelectValue placeholder={t('app.classDetail.addSubjectPlaceholder')} />
              </SelectTrigger>
              <SelectContent>
                {available.map((subject) => (
                  <SelectItem key={subject.id} value={subject.id}>
                    {subject.name}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
            <Select value={teacherId} onValueChange={setTeacherId}>
              <SelectTrigger className="w-52" aria-label={t('app.classDetail.subjectTeacherPlaceholder')}>
                <SelectValue />
              </SelectTrigger>
              <SelectContent>{teacherOptions}</SelectContent>
            </Select>
            <Button disabled={!subjectId || once.pending} onClick={() => void assign()}>
              {t('app.classDetail.assign')}
            </Button>
          </div>
        ) : null}
      </CardContent>
    </Card>
  )
}
