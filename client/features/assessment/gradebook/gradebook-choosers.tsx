import { useTranslation } from 'react-i18next'
import type { DataRecord } from '../../../data/store/mirror-query'
import { Label } from '../../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../../ui/select'
import { nameOf } from './gradebook-page-model'

/** The choice of class subject and of its assessment to mark. */
export function GradebookChoosers({
  links,
  linkId,
  onChooseLink,
  assessments,
  assessmentId,
  onChooseAssessment,
}: {
  links: readonly DataRecord[]
  linkId: string
  onChooseLink: (id: string) => void
  assessments: readonly DataRecord[]
  assessmentId: string
  onChooseAssessment: (id: string) => void
}) {
  const { t } = useTranslation()
  return (
    <div className="grid gap-3 sm:grid-cols-2">
      <div className="space-y-1">
        <Label htmlFor="gradebook-link">{t('app.gradebook.classAndSubject')}</Label>
        <Select value={linkId} onValueChange={onChooseLink}>
          <SelectTrigger id="gradebook-link">
            <SelectValue placeholder={t('app.gradebook.select')} />
          </SelectTrigger>
          <SelectContent>
            {links.map((l) => (
              <SelectItem key={String(l.id)} value={String(l.id)}>
                {nameOf(l.classes)} · {nameOf(l.subjects)}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>
      <div className="space-y-1">
        <Label htmlFor="gradebook-assessment">{t('app.gradebook.assessment')}</Label>
        <Select value={assessmentId} onValueChange={onChooseAssessment}>
          <SelectTrigger id="gradebook-assessment">
            <SelectValue placeholder={t('app.gradebook.selectAssessment')} />
          </SelectTrigger>
          <SelectContent>
            {assessments.map((a) => (
              <SelectItem key={String(a.id)} value={String(a.id)}>
                {String(a.name)}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>
    </div>
  )
}
