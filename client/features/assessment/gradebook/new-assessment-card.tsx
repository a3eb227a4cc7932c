import { useState } from 'react'
import type { FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { useTableSave } from '../../../data/hooks/table-hooks'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { Input } from '../../../ui/input'
import { Label } from '../../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../../ui/select'
import { toast } from '../../../ui/toaster'
import { useSubmitOnce } from '../../../ui/use-submit-once'
import { useCheckText } from '../check-text'
import { checkMax, checkWeight, numberField } from '../marks-checks'
import { ASSESSMENT_KINDS, KIND_LABEL_KEYS } from './gradebook-model'

export function NewAssessmentCard({
  schoolId,
  linkId,
  onCreated,
}: {
  schoolId: string
  linkId: string
  onCreated: (id: string) => void
}) {
  const { t } = useTranslation()
  const checkText = useCheckText()
  const save = useTableSave('assessments')
  const once = useSubmitOnce()
  const [name, setName] = useState('')
  const [kind, setKind] = useState<string>('test')
  const [max, setMax] = useState('20')
  const [weight, setWeight] = useState('1')
  const maxError = checkText(checkMax(max))
  const weightError = checkText(checkWeight(weight))

  const submit = (event: FormEvent) => {
    event.preventDefault()
    if (!schoolId || !linkId || !name.trim() || maxError || weightError) return
    void once.submit(async () => {
      const id = await save.mutateAsync({
        newId: once.newId(),
        values: {
          school_id: schoolId,
          class_subject_id: linkId,
          name: name.trim(),
          kind,
          max_score: numberField(max, 20),
          weight: numberField(weight, 1),
        },
      })
      setName('')
      toast.success(t('app.gradebook.toast.assessmentCreated'))
      onCreated(id)
    })
  }

  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.gradebook.newAssessment')}</CardTitle>
      </CardHeader>
      <CardContent>
        <form className="grid gap-3 sm:grid-cols-5 sm:items-start" onSubmit={submit} noValidate>
          <div className="space-y-1 sm:col-span-2">
            <Label htmlFor="assessment-name">{t('app.gradebook.name')}</Label>
            <Input
              id="assessment-name"
              placeholder={t('app.gradebook.namePlaceholder')}
              value={name}
              onChange={(e) => setName(e.target.value)}
            />
          </div>
          <div className="space-y-1">
            <Label htmlFor="assessment-kind">{t('app.gradebook.type')}</Label>
            <Select value={kind} onValueChange={setKind}>
              <SelectTrigger id="assessment-kind">
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                {ASSESSMENT_KINDS.map((k) => (
                  <SelectItem key={k} value={k}>
                    {t(KIND_LABEL_KEYS[k]!)}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </div>
          <NumberField
            id="assessment-max"
            label={t('app.marks.outOf')}
            step={1}
            value={max}
            error={maxError}
            onChange={setMax}
          />
          <NumberField
            id="assessment-weight"
            label={t('app.gradebook.weight')}
            step={0.5}
            value={weight}
            error={weightError}
            onChange={setWeight}
          />
          <Button type="submit" disabled={once.pending} className="sm:col-span-5 sm:justify-self-start">
            {t('common.add')}
          </Button>
        </form>
      </CardContent>
    </Card>
  )
}

function NumberField({
  id,
  label,
  step,
  value,
  error,
  onChange,
}: {
  id: string
  label: string
  step: number
  value: string
  error: string | null
  onChange: (value: string) => void
}) {
  return (
    <div className="space-y-1">
      <Label htmlFor={id}>{label}</Label>
      <Input
        id={id}
        type="number"
        step={step}
        value={value}
        aria-invalid={Boolean(error)}
        onChange={(e) => onChange(e.target.value)}
      />
      {error ? <p className="text-xs text-destructive">{error}</p> : null}
    </div>
  )
}
