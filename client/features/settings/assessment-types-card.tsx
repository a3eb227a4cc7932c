import { useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { Pencil, Trash2 } from 'lucide-react'
import { useTableQuery } from '../../data/hooks/table-hooks'
import { Button } from '../../ui/button'
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../ui/card'
import { cn } from '../../ui/cn'
import { TextField } from '../../ui/form-field'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { FormButtons } from './form-buttons'
import { useRowEditor } from './row-editor'
import { isValidWeight, numberOrZero, totalWeight } from './settings-rules'

export function AssessmentTypesCard({ schoolId }: { schoolId: string | null }) {
  const { t } = useTranslation()
  const { data: types } = useTableQuery('assessment_types', { order: { column: 'created_at' } })
  const editor = useRowEditor(
    'assessment_types',
    { name: '', weight: '' },
    {
      added: t('app.settings.assessmentTypes.added'),
      updated: t('app.settings.assessmentTypes.updated'),
    },
  )
  const [weightError, setWeightError] = useState(false)
  const rows = types ?? []
  const total = totalWeight(rows)

  const submit = (event: FormEvent) => {
    event.preventDefault()
    if (!schoolId || !editor.draft.name.trim()) return
    // A weight of 0 or less would leave the weighted averages without a divisor.
    if (!isValidWeight(editor.draft.weight)) return setWeightError(true)
    setWeightError(false)
    void editor.submit({
      school_id: schoolId,
      name: editor.draft.name.trim(),
      weight: numberOrZero(editor.draft.weight),
    })
  }

  return (
    <Card data-testid="assessment-types">
      {editor.confirmDialog}
      <CardHeader>
        <CardTitle className="text-base">{t('app.settings.assessmentTypes.title')}</CardTitle>
        <CardDescription>{t('app.settings.assessmentTypes.subtitle')}</CardDescription>
      </CardHeader>
      <CardContent className="space-y-4">
        <form className="grid gap-3 sm:grid-cols-[1fr_10rem_auto] sm:items-start" onSubmit={submit} noValidate>
          <TextField
            id="at-name"
            label={t('app.settings.assessmentTypes.name')}
            placeholder="CA1"
            value={editor.draft.name}
            onChange={(name) => editor.setDraft({ ...editor.draft, name })}
          />
          <TextField
            id="at-weight"
            label={t('app.settings.assessmentTypes.weight')}
            type="number"
            step={0.01}
            error={weightError ? t('app.settings.assessmentTypes.weightPositive') : null}
            value={editor.draft.weight}
            onChange={(weight) => editor.setDraft({ ...editor.draft, weight })}
          />
          <div className="sm:pt-6">
            <FormButtons
              editing={editor.editingId !== null}
              saving={editor.saving}
              onCancel={() => {
                editor.reset()
                setWeightError(false)
              }}
            />
          </div>
        </form>
        {rows.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.settings.assessmentTypes.empty')}</p>
        ) : (
          <>
            <Table>
              <TableHeader>
                <TableRow>
                  <TableHead>{t('app.settings.assessmentTypes.name')}</TableHead>
                  <TableHead>{t('app.settings.assessmentTypes.weight')}</TableHead>
                  <TableHead className="text-right">{t('common.actions')}</TableHead>
                </TableRow>
              </TableHeader>
              <TableBody>
                {rows.map((row) => (
                  <TableRow key={row.id}>
                    <TableCell>{row.name}</TableCell>
                    <TableCell>{numberOrZero(row.weight)}%</TableCell>
                    <TableCell>
                      <div className="flex justify-end gap-1">
                        <Button
                          variant="ghost"
                          size="sm"
                          aria-label={t('app.settings.assessmentTypes.editAria')}
                          onClick={() =>
                            editor.edit(row.id, {
                              name: row.name,
                              weight: String(row.weight),
                            })
                          }
                        >
                          <Pencil />
                        </Button>
                        <Button
                          variant="ghost"
                          size="sm"
                          aria-label={t('app.settings.assessmentTypes.deleteAria')}
                          onClick={() =>
                            void editor.destroy(row.id, {
                              title: t('common.confirm.title', { name: row.name }),
                              body: t('common.confirm.cannotUndo'),
                            })
                          }
                        >
                          <Trash2 />
                        </Button>
                      </div>
                    </TableCell>
                  </TableRow>
                ))}
              </TableBody>
            </Table>
            <p
              className={cn('text-sm', total === 100 ? 'text-muted-foreground' : 'text-destructive')}
              data-testid="total-weight"
            >
              {t('app.settings.assessmentTypes.totalWeight', { weight: total })}
              {total === 100 ? '' : ` ${t('app.settings.assessmentTypes.totalWeightHint')}`}
            </p>
          </>
        )}
      </CardContent>
    </Card>
  )
}
