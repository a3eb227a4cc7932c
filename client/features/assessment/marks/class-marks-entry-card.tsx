import { useTranslation } from 'react-i18next'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { cn } from '../../../ui/cn'
import { Input } from '../../../ui/input'
import { Label } from '../../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../../ui/select'
import { fullName } from '../attendance/attendance-model'
import type { Student } from '../attendance/attendance-model'
import { rowMax } from './marks-model'
import { subjectName, type ClassMarksPanelData } from './use-class-marks-panel'

/** The choice of subject, assessment type and "Out of", a score field per learner and the save button. */
export function ClassMarksEntryCard({
  panel,
  termName,
  onSave,
  saving,
}: {
  panel: ClassMarksPanelData
  termName: string
  onSave: () => void
  saving: boolean
}) {
  const { t } = useTranslation()
  const { classId, outOfError } = panel
  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.marks.enterMarksTitle', { term: termName })}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-4">
        <div className="grid gap-3 sm:grid-cols-3">
          <div className="space-y-1">
            <Label htmlFor={`marks-subject-${classId}`}>{t('app.marks.subject')}</Label>
            <Select value={panel.subjectId} onValueChange={panel.setChosenSubject}>
              <SelectTrigger id={`marks-subject-${classId}`}>
                <SelectValue placeholder={t('app.marks.selectSubject')} />
              </SelectTrigger>
              <SelectContent>
                {panel.links.map((link) => (
                  <SelectItem key={String(link.id)} value={String(link.subject_id)}>
                    {subjectName(link)}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </div>
          <div className="space-y-1">
            <Label htmlFor={`marks-type-${classId}`}>{t('app.marks.assessmentType')}</Label>
            <Select value={panel.typeId} onValueChange={panel.setChosenType}>
              <SelectTrigger id={`marks-type-${classId}`}>
                <SelectValue placeholder={t('app.marks.selectType')} />
              </SelectTrigger>
              <SelectContent>
                {panel.setup.types.map((type) => (
                  <SelectItem key={String(type.id)} value={String(type.id)}>
                    {String(type.name)} · {String(type.weight)}%
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </div>
          <div className="space-y-1">
            <Label htmlFor={`marks-out-of-${classId}`}>{t('app.marks.outOf')}</Label>
            <Input
              id={`marks-out-of-${classId}`}
              type="number"
              step={0.01}
              value={panel.outOf}
              aria-invalid={Boolean(outOfError)}
              onChange={(e) => panel.setOutOf(e.target.value)}
            />
            {outOfError ? <p className="text-xs text-destructive">{t(outOfError.key)}</p> : null}
          </div>
        </div>
        {panel.roster.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.marks.noStudentsEnrolled')}</p>
        ) : (
          <ul className="divide-y">
            {panel.roster.map((student) => (
              <ScoreRow key={student.id} student={student} panel={panel} />
            ))}
          </ul>
        )}
        <Button onClick={onSave} disabled={saving}>
          {saving ? t('app.marks.saving') : t('app.marks.saveMarks')}
        </Button>
      </CardContent>
    </Card>
  )
}

function ScoreRow({ student, panel }: { student: Student; panel: ClassMarksPanelData }) {
  const { t } = useTranslation()
  const error = panel.scores.errors[student.id]
  const max = rowMax(student.id, panel.maxima, panel.outOfRule)
  return (
    <li className="flex flex-wrap items-center justify-between gap-3 py-2">
      <span className="font-medium">{fullName(student)}</span>
      <span className="flex flex-col items-end gap-1">
        <Input
          type="number"
          step={0.01}
          className={cn('w-28', error && 'border-destructive')}
          placeholder={`/ ${max}`}
          aria-label={fullName(student)}
          aria-invalid={Boolean(error)}
          value={panel.scores.entries[student.id] ?? ''}
          onChange={(e) => panel.scores.setEntry(student.id, e.target.value)}
        />
        <span className="text-xs text-muted-foreground tabular-nums" data-testid="mark-max">
          / {max}
        </span>
        {error ? (
          <span role="alert" className="text-xs text-destructive">
            {t(error.key, error.values ?? {})}
          </span>
        ) : null}
      </span>
    </li>
  )
}
