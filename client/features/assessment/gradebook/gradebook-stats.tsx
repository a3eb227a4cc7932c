import { useTranslation } from 'react-i18next'
import { StatCard } from '../../../ui/stat-card'
import type { GradebookPageData } from './use-gradebook-page'

/** Learners, assessments, the class average and how many reach the pass mark. */
export function GradebookStats({ page }: { page: GradebookPageData }) {
  const { t } = useTranslation()
  const { reads, figures } = page
  return (
    <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
      <StatCard label={t('app.gradebook.stats.learners')} value={page.roster.length} read={reads.roster} />
      <StatCard label={t('app.gradebook.stats.assessments')} value={page.assessments.length} read={reads.assessments} />
      <StatCard
        label={t('app.gradebook.stats.classAverage')}
        value={page.scaled(figures.average)}
        read={reads.ranking}
      />
      <StatCard
        label={t('app.gradebook.stats.atOrAbovePass')}
        value={`${figures.atOrAbove}/${figures.withAverage.length}`}
        read={reads.ranking}
      />
    </div>
  )
}
