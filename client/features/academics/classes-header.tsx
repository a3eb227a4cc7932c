import { useTranslation } from 'react-i18next'
import { Download, Plus } from 'lucide-react'
import { Button } from '../../ui/button'
import { combineStatus, type ReadStatus } from '../../ui/query-state'
import { StatCard } from '../../ui/stat-card'
import { PageHeading } from './page-parts'
import type { ClassFigures } from './use-classes-page'

/** The classes page's heading with its export and add buttons, and the figures under it. */
export function ClassesHeader({
  figures,
  listRead,
  insightsRead,
  isAdmin,
  onExport,
  onAdd,
}: {
  figures: ClassFigures
  listRead: ReadStatus
  insightsRead: ReadStatus
  isAdmin: boolean
  onExport: () => void
  onAdd: () => void
}) {
  const { t } = useTranslation()
  return (
    <>
      <PageHeading
        eyebrow={t('app.classes.eyebrow')}
        title={t('app.classes.title')}
        summary={t('app.classes.summary', { count: figures.classes, students: figures.learners })}
        actions={
          <>
            <Button variant="outline" onClick={onExport}>
              <Download />
              {t('app.classes.exportCsv')}
            </Button>
            {isAdmin ? (
              <Button onClick={onAdd}>
                <Plus />
                {t('app.classes.addClass')}
              </Button>
            ) : null}
          </>
        }
      />
      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <StatCard label={t('app.classes.statClasses')} value={figures.classes} read={listRead} />
        <StatCard
          label={t('app.classes.statLearnersEnrolled')}
          value={figures.learners}
          read={combineStatus(listRead, insightsRead)}
        />
        <StatCard read={listRead} label={t('app.classes.statOnTimetable')} value={figures.onTimetable} />
        <StatCard read={listRead} label={t('app.classes.statWithoutTeacher')} value={figures.withoutTeacher} />
      </div>
    </>
  )
}
