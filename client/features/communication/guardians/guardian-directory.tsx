import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { Trash2 } from 'lucide-react'
import { errorText } from '../../../core/error-text'
import { useStudents } from '../../../data/hooks/core-queries'
import type { DataRecord } from '../../../data/store/mirror-query'
import { useDefinedQuery, useTableDelete, useTableQuery, useTableSave } from '../../../data/hooks/table-hooks'
import { guardianLinks } from '../queries'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { EmptyState } from '../../../ui/empty-state'
import { TextField } from '../../../ui/form-field'
import { Label } from '../../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../../ui/select'
import { toast } from '../../../ui/toaster'
import { useSubmitOnce } from '../../../ui/use-submit-once'
import { contactLine, guardianValues } from './guardian-model'
import { useConfirm } from '../../../ui/confirm-dialog'
import { useCascadingDelete } from '../../academics/academic-hooks'
import { removeGuardianDependents } from '../../academics/mirror-cascade'

const EMPTY_GUARDIAN = { full_name: '', email: '', phone: '' }

function name(record: unknown, ...fields: string[]): string {
  if (!record || typeof record !== 'object') return ''
  return fields
    .map((field) => String((record as DataRecord)[field] ?? ''))
    .join(' ')
    .trim()
}

export function GuardianDirectory({ schoolId }: { schoolId: string | null | undefined }) {
  const { t } = useTranslation()
  const { data: guardians = [] } = useTableQuery('guardians', { order: { column: 'full_name' } })
  const { data: links = [] } = useDefinedQuery(guardianLinks)
  const { data: students = [] } = useStudents()
  const saveGuardian = useTableSave('guardians')
  // The guardian's links leave the list with it.
  const deleteGuardian = useCascadingDelete('guardians', removeGuardianDependents, ['guardians', 'student_guardians'])
  const saveLink = useTableSave('student_guardians')
  const deleteLink = useTableDelete('student_guardians')
  const [guardian, setGuardian] = useState(EMPTY_GUARDIAN)
  const [link, setLink] = useState({ student_id: '', guardian_id: '', relationship: 'Parent' })
  const once = useSubmitOnce()
  const linkOnce = useSubmitOnce()
  const onError = { onError: (error: unknown) => toast.error(errorText(error)) }
  const { confirm, dialog } = useConfirm()
  const ask = (name: string, body: string, action: () => void) =>
    void confirm({ title: t('common.confirm.title', { name }), body }).then((yes) => (yes ? action() : undefined))

  const addGuardian = () => {
    const values = guardianValues(guardian, schoolId)
    if (!values) return
    void once.submit(async () => {
      await saveGuardian.mutateAsync({ newId: once.newId(), values })
      setGuardian(EMPTY_GUARDIAN)
      toast.success(t('app.communication.toast.guardianAdded'))
    })
  }

  const addLink = () => {
    if (!schoolId || !link.student_id || !link.guardian_id) return
    void linkOnce.submit(async () => {
      await saveLink.mutateAsync({ newId: linkOnce.newId(), values: { school_id: schoolId, ...link } })
      setLink({ student_id: '', guardian_id: '', relationship: 'Parent' })
      toast.success(t('app.communication.toast.guardianLinked'))
    })
  }

  return (
    <div className="grid gap-6 lg:grid-cols-2">
      {dialog}
      <Card>
        <CardHeader>
          <CardTitle>{t('app.communication.guardianDirectory')}</CardTitle>
        </CardHeader>
        <CardContent className="space-y-4">
          <form
            className="grid gap-3 sm:grid-cols-2"
            onSubmit={(event) => {
              event.preventDefault()
              addGuardian()
            }}
          >
            <TextField
              id="guardian-name"
              label={t('app.communication.form.fullName')}
              className="sm:col-span-2"
              value={guardian.full_name}
              onChange={(value) => setGuardian({ ...guardian, full_name: value })}
            />
            <TextField
              id="guardian-email"
              label={t('app.communication.form.email')}
              type="email"
              value={guardian.email}
              onChange={(value) => setGuardian({ ...guardian, email: value })}
            />
            <TextField
              id="guardian-phone"
              label={t('app.communication.form.phone')}
              value={guardian.phone}
              onChange={(value) => setGuardian({ ...guardian, phone: value })}
            />
            <Button type="submit" className="sm:col-span-2" disabled={once.pending}>
              {t('app.communication.form.add')}
            </Button>
          </form>
          {guardians.length === 0 ? (
            <EmptyState title={t('app.communication.empty.noGuardians')} />
          ) : (
            <ul className="divide-y" data-testid="guardian-list">
              {guardians.map((g) => (
                <li key={String(g.id)} className="flex items-center gap-3 py-2">
                  <div className="min-w-0 flex-1">
                    <p className="text-sm font-medium">{String(g.full_name ?? '')}</p>
                    <p className="text-xs text-muted-foreground">
                      {contactLine(g) ?? t('app.communication.noContactDetails')}
                    </p>
                  </div>
                  <Button
                    variant="ghost"
                    size="icon"
                    aria-label={t('common.delete')}
                    onClick={() =>
                      ask(String(g.full_name ?? ''), t('common.confirm.guardian'), () =>
                        deleteGuardian.mutate(String(g.id), onError),
                      )
                    }
                  >
                    <Trash2 className="h-4 w-4" />
                  </Button>
                </li>
              ))}
            </ul>
          )}
        </CardContent>
      </Card>

      <Card>
        <CardHeader>
          <CardTitle>{t('app.communication.linkedToStudents')}</CardTitle>
        </CardHeader>
        <CardContent className="space-y-4">
          <form
            className="grid gap-3 sm:grid-cols-2"
            onSubmit={(event) => {
              event.preventDefault()
              addLink()
            }}
          >
            <div className="space-y-1">
              <Label>{t('app.communication.form.student')}</Label>
              <Select value={link.student_id} onValueChange={(value) => setLink({ ...link, student_id: value })}>
                <SelectTrigger aria-label={t('app.communication.form.student')}>
                  <SelectValue placeholder={t('app.communication.form.select')} />
                </SelectTrigger>
                <SelectContent>
                  {students.map((s) => (
                    <SelectItem key={String(s.id)} value={String(s.id)}>
                      {name(s, 'first_name', 'last_name')}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
            <div className="space-y-1">
              <Label>{t('app.communication.form.guardian')}</Label>
              <Select value={link.guardian_id} onValueChange={(value) => setLink({ ...link, guardian_id: value })}>
                <SelectTrigger aria-label={t('app.communication.form.guardian')}>
                  <SelectValue placeholder={t('app.communication.form.select')} />
                </SelectTrigger>
                <SelectContent>
                  {guardians.map((g) => (
                    <SelectItem key={String(g.id)} value={String(g.id)}>
                      {String(g.full_name ?? '')}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
            <TextField
              id="guardian-relationship"
              label={t('app.communication.form.relationship')}
              className="sm:col-span-2"
              value={link.relationship}
              onChange={(value) => setLink({ ...link, relationship: value })}
            />
            <Button type="submit" className="sm:col-span-2" disabled={linkOnce.pending}>
              {t('app.communication.form.link')}
            </Button>
          </form>
          {links.length === 0 ? (
            <EmptyState title={t('app.communication.empty.noLinks')} />
          ) : (
            <ul className="divide-y" data-testid="guardian-links">
              {links.map((l) => (
                <li key={String(l.id)} className="flex items-center gap-3 py-2">
                  <p className="min-w-0 flex-1 text-sm">
                    <span className="font-semibold">{name(l.guardians, 'full_name')}</span> —{' '}
                    {String(l.relationship ?? '')} {t('app.communication.of')}{' '}
                    {name(l.students, 'first_name', 'last_name')}
                  </p>
                  <Button
                    variant="ghost"
                    size="icon"
                    aria-label={t('common.delete')}
                    onClick={() =>
                      ask(name(l.guardians, 'full_name'), t('common.confirm.guardianLink'), () =>
                        deleteLink.mutate(String(l.id), onError),
                      )
                    }
                  >
                    <Trash2 className="h-4 w-4" />
                  </Button>
                </li>
              ))}
            </ul>
          )}
        </CardContent>
      </Card>
    </div>
  )
}
