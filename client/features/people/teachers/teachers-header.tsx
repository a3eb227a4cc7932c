// The top of the teachers page: the band with its actions, then the figures.
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { BookOpen, Download, ShieldCheck, UserCheck, Users } from 'lucide-react'
import { Button } from '../../../ui/button'
import { SummaryCard } from '../../../ui/summary-card'
import { DirectoryHero, FigureRow } from '../directory/directory-hero'
import { exportTeachersCsv } from './teacher-model'
import type { TeachersPageData } from './use-teachers-page'

export function TeachersHeader({ page, addButton }: { page: TeachersPageData; addButton: ReactNode }) {
  const { t } = useTranslation()
  const { figures, listRead, figuresRead } = page
  return (
    <>
      <DirectoryHero
        eyebrow={t('app.teachers.eyebrow')}
        title={t('app.teachers.title')}
        summary={t('app.teachers.summary', { count: figures.staff, classes: figures.classes })}
        actions={
          <>
            <Button
              variant="ghost"
              className="hero-glass text-white"
              onClick={() => exportTeachersCsv(page.filtered, page.insights)}
            >
              <Download className="size-4" />
              {t('app.teachers.export')}
            </Button>
            {addButton}
          </>
        }
      />
      <FigureRow>
        <SummaryCard icon={Users} label={t('app.teachers.stats.staff')} value={figures.staff} read={listRead} />
        <SummaryCard
          icon={BookOpen}
          label={t('app.teachers.stats.classes')}
          value={figures.classes}
          read={figuresRead}
        />
        <SummaryCard
          icon={ShieldCheck}
          label={t('app.teachers.stats.accounts')}
          value={figures.accounts}
          read={listRead}
        />
        <SummaryCard
          icon={UserCheck}
          label={t('app.teachers.stats.unassigned')}
          value={figures.unassigned}
          read={figuresRead}
          gold
        />
      </FigureRow>
    </>
  )
}
