import type { FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { Pencil, Trash2 } from 'lucide-react'
import { useTableQuery } from '../../data/hooks/table-hooks'
import { Button } from '../../ui/button'
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../ui/card'
import { TextField } from '../../ui/form-field'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { FormButtons } from './form-buttons'
import { useRowEditor } from './row-editor'
import { bandValues, type BandDraft } from './settings-rules'

const EMPTY: BandDraft = { min: '', max: '', grade: '', remark: '' }

export function GradeBandsCard({ schoolId }: { schoolId: string | null }) {
  const { t } = useTranslation()
  const { data: bands } = useTableQuery('grade_bands', { order: { column: 'min_score', ascending: false } })
  const editor = useRowEditor('grade_bands', EMPTY, {
    added: t('app.settings.grading.added'),
    updated: t('app.settings.grading.updated'),
  })
  const { draft, setDraft } = editor
  const rows = bands ?? []

  const submit = (event: FormEvent) => {
    event.preventDefault()
    if (!schoolId || !draft.grade.trim()) return
    void editor.submit(bandValues(draft, schoolId))
  }
  const field = (
    id: string,
    label: string,
    key: keyof BandDraft,
    extra: { type?: string; placeholder?: string } = {},
  ) => (
    <TextField
      id={id}
      label={label}
      type={extra.type}
      step={extra.type === 'number' ? 0.01 : undefined}
      placeholder={extra.placeholder}
      value={draft[key]}
      onChange={(value) => setDraft({ ...draft, [key]: value })}
    />
  )

  return (
    <Card data-testid="grade-bands">
      {editor.confirmDialog}
      <CardHeader>
        <CardTitle className="text-base">{t('app.settings.grading.title')}</CardTitle>
        <CardDescription>{t('app.settings.grading.subtitle')}</CardDescription>
      </CardHeader>
      <CardContent className="space-y-4">
        <form className="grid gap-3 sm:grid-cols-[6rem_6rem_6rem_1fr_auto] sm:items-end" onSubmit={submit}>
          {field('g-min', t('app.settings.grading.from'), 'min', { type: 'number' })}
          {field('g-max', t('app.settings.grading.to'), 'max', { type: 'number' })}
          {field('g-grade', t('app.settings.grading.grade'), 'grade', { placeholder: 'A' })}
          {field('g-remark', t('app.settings.grading.remark'), 'remark', {
            placeholder: t('app.settings.grading.remarkPlaceholder'),
          })}
          <FormButtons editing={editor.editingId !== null} saving={editor.saving} onCancel={editor.reset} />
        </form>
        {rows.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.settings.grading.empty')}</p>
        ) : (
          <Table>
            <TableHeader>
              <TableRow>
                <TableHead>{t('app.settings.grading.grade')}</TableHead>
                <TableHead>{t('app.settings.grading.range')}</TableHead>
                <TableHead>{t('app.settings.grading.remark')}</TableHead>
                <TableHead className="text-right">{t('common.actions')}</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {rows.map((row) => (
                <TableRow key={row.id}>
                  <TableCell className="font-medium">{row.grade}</TableCell>
                  <TableCell>{`${String(row.min_score)} – ${String(row.max_score)}`}</TableCell>
                  <TableCell>{row.remark ? row.remark : '—'}</TableCell>
                  <TableCell>
                    <div className="flex justify-end gap-1">
                      <Button
                        variant="ghost"
                        size="sm"
                        aria-label={t('app.settings.grading.editAria')}
                        onClick={() =>
                          editor.edit(row.id, {
                            min: String(row.min_score),
                            max: String(row.max_score),
                            grade: row.grade,
                            remark: row.remark ?? '',
                          })
                        }
                      >
                        <Pencil />
                      </Button>
                      <Button
                        variant="ghost"
                        size="sm"
                        aria-label={t('app.settings.grading.deleteAria')}
                        onClick={() =>
                          void editor.destroy(row.id, {
                            title: t('common.confirm.title', { name: row.grade }),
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
        )}
      </CardContent>
    </Card>
  )
}
