import { useTranslation } from 'react-i18next'
import { ClassMarksEntryCard } from './class-marks-entry-card'
import { ClassOverallCard } from './class-overall-card'
import { useClassMarksPanel } from './use-class-marks-panel'
import { useClassMarksSave } from './use-class-marks-save'

/** Per-term marks of one class: one score per student for a subject and assessment type, and the overall table. */
export function ClassMarksPanel({ classId }: { classId: string }) {
  const { t } = useTranslation()
  const panel = useClassMarksPanel(classId)
  const { save, saving } = useClassMarksSave(panel)
  const { setup } = panel

  if (!setup.term) return <p className="text-sm text-muted-foreground">{t('app.marks.setCurrentTerm')}</p>
  if (setup.types.length === 0)
    return <p className="text-sm text-muted-foreground">{t('app.marks.addAssessmentTypes')}</p>
  if (panel.links.length === 0)
    return <p className="text-sm text-muted-foreground">{t('app.marks.assignSubjectsFirst')}</p>
  const termName = String(setup.term.name)

  return (
    <div className="space-y-6">
      <ClassMarksEntryCard panel={panel} termName={termName} onSave={() => void save()} saving={saving} />
      <ClassOverallCard termName={termName} rows={panel.overall} bands={setup.bands} scale={panel.scale} />
    </div>
  )
}
