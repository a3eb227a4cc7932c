import { useTranslation } from 'react-i18next'
import { Download, Plus } from 'lucide-react'
import { Button } from '../../ui/button'
import { EmptyState } from '../../ui/empty-state'
import { HeroBand } from '../../ui/hero-band'
import { QueryState } from '../../ui/query-state'
import { ListSkeleton, StatCardsSkeleton } from '../../ui/skeletons'
import { AssessmentsCard } from './gradebook/assessments-card'
import { GradebookChoosers } from './gradebook/gradebook-choosers'
import { GradebookStats } from './gradebook/gradebook-stats'
import { MarksEntryCard } from './gradebook/marks-entry-card'
import { NewAssessmentCard } from './gradebook/new-assessment-card'
import { RankingCard } from './gradebook/ranking-card'
import { useGradebookActions, type GradebookActions } from './gradebook/use-gradebook-actions'
import { useGradebookPage, type GradebookPageData } from './gradebook/use-gradebook-page'

export function GradebookPage() {
  const { t } = useTranslation()
  const page = useGradebookPage()
  const actions = useGradebookActions(page)
  const hasLinks = page.links.length > 0
  const linkListRead = page.reads.links

  return (
    <div className="space-y-6">
      {actions.dialog}
      <HeroBand
        eyebrow={t('app.gradebook.eyebrow')}
        title={t('app.gradebook.title')}
        subtitle={
          hasLinks || linkListRead.state !== 'ready' ? t('app.gradebook.subtitle') : t('app.gradebook.noLinksHint')
        }
        actions={
          hasLinks ? (
            <>
              <Button variant="secondary" onClick={actions.exportCsv} disabled={page.reads.ranking.state !== 'ready'}>
                <Download /> {t('app.gradebook.exportCsv')}
              </Button>
              <Button onClick={() => page.setFormOpen((open) => !open)}>
                <Plus /> {t('app.gradebook.newAssessment')}
              </Button>
            </>
          ) : null
        }
      />
      {linkListRead.state !== 'ready' ? (
        <QueryState
          read={linkListRead}
          loading={
            <>
              <StatCardsSkeleton />
              <ListSkeleton rows={6} />
            </>
          }
        >
          {null}
        </QueryState>
      ) : !hasLinks ? (
        <EmptyState title={t('app.gradebook.noAssignmentsTitle')} hint={t('app.gradebook.noAssignmentsHint')} />
      ) : (
        <GradebookBody page={page} actions={actions} />
      )}
    </div>
  )
}

function GradebookBody({ page, actions }: { page: GradebookPageData; actions: GradebookActions }) {
  return (
    <>
      <GradebookStats page={page} />
      <GradebookChoosers
        links={page.links}
        linkId={page.linkId}
        onChooseLink={page.setChosenLink}
        assessments={page.assessments}
        assessmentId={page.assessmentId}
        onChooseAssessment={page.setChosenAssessment}
      />
      {page.formOpen ? (
        <NewAssessmentCard
          schoolId={page.profile?.school_id ?? ''}
          linkId={page.linkId}
          onCreated={(id) => {
            page.setFormOpen(false)
            if (page.assessments.length === 0) page.setChosenAssessment(id)
          }}
        />
      ) : null}
      <div className="grid gap-6 lg:grid-cols-3">
        <MarksEntryCard page={page} actions={actions} />
        <div className="space-y-6">
          <RankingCard
            read={page.reads.ranking}
            ranking={page.ranking}
            withAverage={page.figures.withAverage}
            scaled={page.scaled}
          />
          <AssessmentsCard
            read={page.reads.assessments}
            assessments={page.assessments}
            chosenId={page.assessmentId}
            onChoose={page.setChosenAssessment}
            onDelete={(id) => void actions.deleteAssessment(id)}
          />
        </div>
      </div>
    </>
  )
}

export const component = GradebookPage
