import { useTranslation } from 'react-i18next'
import { Download, Plus } from 'lucide-react'
import { Button } from '../../ui/button'
import { StatCard } from '../../ui/stat-card'
import { PageHeading } from './page-parts'
import type { SubjectFigures, SubjectReads } from './use-subjects-page'

/** The subjects page's heading with its export and add buttons, and the figures under it. */
export function SubjectsHeader({
  figures,
  reads,
  isAdmin,
  onExport,
  onAdd,
}: {
  figures: SubjectFigures
  reads: SubjectReads
  isAdmin: boolean
  onExport: () => void
  onAdd: () => void
}) {
  const { t } = useTranslation()
  const { subjects, withClasses, learners } = figures
  return (
    <>
      <PageHeading
        eyebrow={t('app.subjects.eyebrow')}
        title={t('app.subjects.title')}
        summary={t('app.subjects.summary', { count: subjects, withClasses, learners })}
        actions={
          <>
            <Button variant="outline" disabled={reads.figures.state !== 'ready'} onClick={onExport}>
              <Download />
              {t('app.subjects.exportCsv')}
            </Button>
            {isAdmin ? (
              <Button onClick={onAdd}>
                <Plus />
                {t('app.subjects.addSubject')}
              </Button>
            ) : null}
          </>
        }
      />
      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <StatCard label={t('app.subjects.statSubjects')} value={subjects} read={reads.subjects} />
        <StatCard label={t('app.subjects.statOnTimetable')} value={withClasses} read={reads.figures} />
        <StatCard
          label={t('app.subjects.statTeachersInvolved')}
          value={figures.teachersInvolved}
          read={reads.figures}
        />
        <StatCard label={t('app.subjects.statNotAssigned')} value={figures.notAssigned} read={reads.figures} />
      </div>
    </>
  )
}
