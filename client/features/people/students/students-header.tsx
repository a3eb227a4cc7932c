// The top of the students page: the band with its actions, then the figures.
import { useTranslation } from 'react-i18next'
import { Download, GraduationCap, Plus, Upload, UserCheck, Users, Wallet } from 'lucide-react'
import { formatMoney } from '../../../data/values/format'
import { Button } from '../../../ui/button'
import { combineStatus } from '../../../ui/query-state'
import { SummaryCard } from '../../../ui/summary-card'
import { DirectoryHero, FigureRow } from '../directory/directory-hero'
import { exportStudentsCsv } from './student-export'
import type { StudentsPageData } from './use-students-page'

export function StudentsHeader({
  page,
  onImport,
  onAdd,
}: {
  page: StudentsPageData
  onImport: () => void
  onAdd: () => void
}) {
  const { t } = useTranslation()
  const { figures, listRead } = page
  return (
    <>
      <DirectoryHero
        glow
        eyebrow={t('students.eyebrow')}
        title={t('students.title')}
        summary={t('students.enrolled', { count: page.students.length })}
        actions={
          <>
            <Button
              variant="ghost"
              className="hero-glass text-white"
              onClick={() => exportStudentsCsv(page.filtered, page.insights)}
            >
              <Download className="size-4" />
              {t('students.export')}
            </Button>
            <Button variant="ghost" className="hero-glass text-white" onClick={onImport}>
              <Upload className="size-4" />
              {t('students.import.action')}
            </Button>
            <Button onClick={onAdd}>
              <Plus className="size-4" />
              {t('students.add')}
            </Button>
          </>
        }
      />
      <FigureRow>
        <SummaryCard icon={Users} label={t('students.stats.total')} value={String(figures.total)} read={listRead} />
        <SummaryCard
          icon={UserCheck}
          label={t('students.stats.active')}
          value={String(figures.active)}
          read={listRead}
        />
        <SummaryCard
          icon={GraduationCap}
          label={t('students.stats.grades')}
          value={String(figures.grades)}
          read={listRead}
        />
        <SummaryCard
          icon={Wallet}
          label={t('students.stats.outstanding')}
          value={formatMoney(figures.outstanding)}
          read={combineStatus(listRead, page.insightsRead)}
          gold
        />
      </FigureRow>
    </>
  )
}
