// The class's figures over the cards, each waiting for the reads it is made from.
import { useTranslation } from 'react-i18next'
import { StatCard } from '../../ui/stat-card'
import { fullName } from '../assessment/attendance/attendance-model'
import { outOf20 } from './batch-model'
import type { ReportsPageData } from './use-reports-page'

export function ReportsStats({ page }: { page: ReportsPageData }) {
  const { t } = useTranslation()
  const { figures } = page
  return (
    <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
      <StatCard
        label={t('app.reports.stats.learners')}
        value={page.rows.length}
        hint={page.className || t('app.reports.noClassSelected')}
        read={page.learnersRead}
      />
      <StatCard
        label={t('app.reports.stats.classAverage')}
        value={page.classAverage ? `${page.classAverage} / 20` : '—'}
        hint={t('app.reports.gradedLearnerCount', { count: figures.graded })}
        read={page.marksFiguresRead}
      />
      <StatCard
        label={t('app.reports.stats.topOfClass')}
        value={figures.top ? fullName(figures.top.student) : '—'}
        hint={figures.top ? outOf20(figures.top.overall) : t('app.reports.noMarksYet')}
        read={page.marksFiguresRead}
      />
      <StatCard
        label={t('app.reports.stats.averageAttendance')}
        value={figures.averageAttendance === null ? '—' : `${figures.averageAttendance}%`}
        hint={t('app.reports.acrossRegisters')}
        read={page.attendanceFigureRead}
      />
    </div>
  )
}
