import { useTranslation } from 'react-i18next'
import { Trash2 } from 'lucide-react'
import type { RowOf } from '../../../data/queries/define-query'
import type { Row } from '../../../data/schema/database'
import type { guardianLinks } from '../queries'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { EmptyState } from '../../../ui/empty-state'
import { TextField } from '../../../ui/form-field'
import { Label } from '../../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../../ui/select'
import { recordName } from './guardian-model'
import type { GuardianLinkForm } from './guardian-model'
import type { DirectoryForm } from './use-guardian-directory'

export interface GuardianLinksCardProps {
  links: readonly RowOf<typeof guardianLinks>[]
  students: readonly Pick<Row<'students'>, 'id' | 'first_name' | 'last_name'>[]
  guardians: readonly Pick<Row<'guardians'>, 'id' | 'full_name'>[]
  form: DirectoryForm<GuardianLinkForm>
  onDelete: (name: string, id: string) => void
}

/** Which guardian stands for which student, and the form that links one more. */
export function GuardianLinksCard({ links, students, guardians, form, onDelete }: GuardianLinksCardProps) {
  const { t } = useTranslation()
  const link = form.value
  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.communication.linkedToStudents')}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-4">
        <form
          className="grid gap-3 sm:grid-cols-2"
          onSubmit={(event) => {
            event.preventDefault()
            form.onSubmit()
          }}
        >
          <div className="space-y-1">
            <Label>{t('app.communication.form.student')}</Label>
            <Select value={link.student_id} onValueChange={(value) => form.onChange({ ...link, student_id: value })}>
              <SelectTrigger aria-label={t('app.communication.form.student')}>
                <SelectValue placeholder={t('app.communication.form.select')} />
              </SelectTrigger>
              <SelectContent>
                {students.map((s) => (
                  <SelectItem key={s.id} value={s.id}>
                    {recordName(s, 'first_name', 'last_name')}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </div>
          <div className="space-y-1">
            <Label>{t('app.communication.form.guardian')}</Label>
            <Select value={link.guardian_id} onValueChange={(value) => form.onChange({ ...link, guardian_id: value })}>
              <SelectTrigger aria-label={t('app.communication.form.guardian')}>
                <SelectValue placeholder={t('app.communication.form.select')} />
              </SelectTrigger>
              <SelectContent>
                {guardians.map((g) => (
                  <SelectItem key={g.id} value={g.id}>
                    {g.full_name}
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
            onChange={(value) => form.onChange({ ...link, relationship: value })}
          />
          <Button type="submit" className="sm:col-span-2" disabled={form.pending}>
            {t('app.communication.form.link')}
          </Button>
        </form>
        {links.length === 0 ? (
          <EmptyState title={t('app.communication.empty.noLinks')} />
        ) : (
          <ul className="divide-y" data-testid="guardian-links">
            {links.map((l) => (
              <li key={l.id} className="flex items-center gap-3 py-2">
                <p className="min-w-0 flex-1 text-sm">
                  <span className="font-semibold">{recordName(l.guardians, 'full_name')}</span> — {l.relationship ?? ''}{' '}
                  {t('app.communication.of')} {recordName(l.students, 'first_name', 'last_name')}
                </p>
                <Button
                  variant="ghost"
                  size="icon"
                  aria-label={t('common.delete')}
                  onClick={() => onDelete(recordName(l.guardians, 'full_name'), l.id)}
                >
                  <Trash2 className="h-4 w-4" />
                </Button>
              </li>
            ))}
          </ul>
        )}
      </CardContent>
    </Card>
  )
}
