import { useTranslation } from 'react-i18next'
import { Trash2 } from 'lucide-react'
import type { Row } from '../../../data/schema/database'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { EmptyState } from '../../../ui/empty-state'
import { TextField } from '../../../ui/form-field'
import { contactLine } from './guardian-model'
import type { GuardianFormValues } from './guardian-model'
import type { DirectoryForm } from './use-guardian-directory'

export interface GuardiansCardProps {
  guardians: readonly Row<'guardians'>[]
  form: DirectoryForm<GuardianFormValues>
  onDelete: (name: string, id: string) => void
}

/** The school's guardians with their contact details, and the form that adds one. */
export function GuardiansCard({ guardians, form, onDelete }: GuardiansCardProps) {
  const { t } = useTranslation()
  const guardian = form.value
  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.communication.guardianDirectory')}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-4">
        <form
          className="grid gap-3 sm:grid-cols-2"
          onSubmit={(event) => {
            event.preventDefault()
            form.onSubmit()
          }}
        >
          <TextField
            id="guardian-name"
            label={t('app.communication.form.fullName')}
            className="sm:col-span-2"
            value={guardian.full_name}
            onChange={(value) => form.onChange({ ...guardian, full_name: value })}
          />
          <TextField
            id="guardian-email"
            label={t('app.communication.form.email')}
            type="email"
            value={guardian.email}
            onChange={(value) => form.onChange({ ...guardian, email: value })}
          />
          <TextField
            id="guardian-phone"
            label={t('app.communication.form.phone')}
            value={guardian.phone}
            onChange={(value) => form.onChange({ ...guardian, phone: value })}
          />
          <Button type="submit" className="sm:col-span-2" disabled={form.pending}>
            {t('app.communication.form.add')}
          </Button>
        </form>
        {guardians.length === 0 ? (
          <EmptyState title={t('app.communication.empty.noGuardians')} />
        ) : (
          <ul className="divide-y" data-testid="guardian-list">
            {guardians.map((g) => (
              <li key={g.id} className="flex items-center gap-3 py-2">
                <div className="min-w-0 flex-1">
                  <p className="text-sm font-medium">{g.full_name}</p>
                  <p className="text-xs text-muted-foreground">
                    {contactLine(g) ?? t('app.communication.noContactDetails')}
                  </p>
                </div>
                <Button
                  variant="ghost"
                  size="icon"
                  aria-label={t('common.delete')}
                  onClick={() => onDelete(g.full_name, g.id)}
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
