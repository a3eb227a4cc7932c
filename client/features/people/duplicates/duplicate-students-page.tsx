import { useState } from 'react'
import { Navigate } from '@tanstack/react-router'
import { errorText } from '../../../core/error-text'
import { useRole } from '../../../data/hooks/profile'
import { Badge } from '../../../ui/badge'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { cn } from '../../../ui/cn'
import { EmptyState } from '../../../ui/empty-state'
import { PageHeader } from '../../../ui/page-header'
import { toast } from '../../../ui/toaster'
import { fullName } from '../students/student-model'
import type { Student } from '../students/student-model'
import { mergeGroup } from './duplicate-groups'
import type { DuplicateGroup } from './duplicate-groups'
import { useDuplicateStudentGroups, useMergeStudents } from './duplicate-hooks'
import { useConfirm } from '../../../ui/confirm-dialog'
import { useTranslation } from 'react-i18next'

// Fixed English in both languages; a failure is said in the interface language.

export function DuplicateStudentSummary({ student }: { student: Student }) {
  return (
    <div className="space-y-0.5 text-sm">
      <p className="font-medium">{fullName(student)}</p>
      <p className="text-muted-foreground">Grade: {student.grade_level || '—'}</p>
      <p className="text-muted-foreground">Email: {student.email || '—'}</p>
      <p className="text-muted-foreground">Phone: {student.phone || '—'}</p>
      <p className="text-muted-foreground">Status: {student.status}</p>
      {student.profile_id ? <p className="text-primary">Has login account</p> : null}
    </div>
  )
}

export function DuplicateGroupCard({ group }: { group: DuplicateGroup }) {
  const [chosen, setChosen] = useState(group.students[0]?.id ?? '')
  // A keeper merged away elsewhere falls back to the first record still in the group.
  const keeperId = group.students.some((student) => student.id === chosen) ? chosen : (group.students[0]?.id ?? '')
  const merge = useMergeStudents()
  const [running, setRunning] = useState(false)
  const keeper = group.students.find((student) => student.id === keeperId)
  const { t } = useTranslation()
  const { confirm, dialog } = useConfirm()

  const run = async () => {
    const others = group.students.length - 1
    const question = `Merge ${others} record${others > 1 ? 's' : ''} into ${keeper ? fullName(keeper) : 'the keeper'}? This cannot be undone.`
    if (!(await confirm({ title: question, confirmLabel: t('common.confirm.merge') }))) return
    setRunning(true)
    const outcome = await mergeGroup(group, keeperId, (pair) => merge.mutateAsync(pair))
    setRunning(false)
    if (outcome.error) toast.error(errorText(outcome.error, t('students.mergeError')))
    else toast.success(outcome.merged > 1 ? 'Students merged.' : 'Student merged.')
  }

  return (
    <Card data-testid="duplicate-group">
      {dialog}
      <CardHeader>
        <CardTitle className="text-base">{group.students.length} records look like the same student</CardTitle>
      </CardHeader>
      <CardContent className="space-y-4">
        <div className="grid gap-3 sm:grid-cols-2">
          {group.students.map((student) => {
            const isKeeper = student.id === keeperId
            return (
              <label
                key={student.id}
                className={cn('block cursor-pointer rounded-xl p-4', isKeeper ? 'border-2 border-primary' : 'border')}
              >
                <div className="mb-2 flex items-center gap-2">
                  <input
                    type="radio"
                    name={`keeper-${group.key}`}
                    checked={isKeeper}
                    onChange={() => setChosen(student.id)}
                  />
                  {isKeeper ? (
                    <Badge>Keep this one</Badge>
                  ) : (
                    <span className="text-xs text-muted-foreground">Merge into keeper</span>
                  )}
                </div>
                <DuplicateStudentSummary student={student} />
              </label>
            )
          })}
        </div>
        <div className="flex justify-end">
          <Button size="sm" onClick={() => void run()} disabled={running}>
            {group.students.length > 2 ? 'Merge all others into keeper' : 'Merge duplicate into keeper'}
          </Button>
        </div>
      </CardContent>
    </Card>
  )
}

export function DuplicateStudentsPage() {
  const { role, isLoading: roleLoading } = useRole()
  const { data: groups, isLoading } = useDuplicateStudentGroups()
  if (roleLoading) return null
  if (role !== 'admin') return <Navigate to="/dashboard" replace />
  return (
    <div className="space-y-6">
      <PageHeader
        title="Duplicate students"
        description="Students whose names match exactly are grouped below. Pick which record to keep — attendance, marks, fees, and every other record are moved to the keeper, and the duplicate is deleted."
      />
      {isLoading ? null : groups.length === 0 ? (
        <EmptyState title="No likely duplicates found" hint="Every student's name is unique." />
      ) : (
        <div className="space-y-4">
          {groups.map((group) => (
            <DuplicateGroupCard key={group.key} group={group} />
          ))}
        </div>
      )}
    </div>
  )
}
