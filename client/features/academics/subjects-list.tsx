import { useCallback } from 'react'
import { useTranslation } from 'react-i18next'
import type { Row } from '../../data/schema/database'
import { Button } from '../../ui/button'
import { EmptyState } from '../../ui/empty-state'
import { ListBody } from '../../ui/list-body'
import type { ListView } from '../../ui/list-controls'
import { ReadFailed, type ReadStatus } from '../../ui/query-state'
import { SubjectCard, type SubjectRowActions } from './subject-card'
import { useSubjectColumns } from './subject-columns'
import { coverageOf, type SubjectCoverage } from './subject-coverage'
import type { SubjectReads } from './use-subjects-page'

const subjectKey = (subject: Row<'subjects'>) => subject.id

/** The subjects as a table or as cards, once read, under a notice when their coverage could not be read. */
export function SubjectsList({
  subjects,
  reads,
  coverage,
  coverageRead,
  view,
  actions,
  onAdd,
}: {
  subjects: readonly Row<'subjects'>[]
  reads: SubjectReads
  coverage: ReadonlyMap<string, SubjectCoverage>
  coverageRead: ReadStatus
  view: ListView
  /** Edit and delete, for administrators; null for everyone else. */
  actions: SubjectRowActions | null
  onAdd: () => void
}) {
  const { t } = useTranslation()
  const columns = useSubjectColumns(coverage, coverageRead, actions)
  const renderCard = useCallback(
    (subject: Row<'subjects'>) => (
      <SubjectCard
        key={subjectKey(subject)}
        subject={subject}
        cover={coverageOf(coverage, subject.id)}
        coverageRead={coverageRead}
        actions={actions}
      />
    ),
    [coverage, coverageRead, actions],
  )
  return (
    <>
      {reads.coverageFailed ? <ReadFailed read={coverageRead} compact /> : null}
      <ListBody
        read={reads.list}
        view={view}
        skeleton={{ rows: 6, columns: 4 }}
        empty={
          <EmptyState
            title={t('app.subjects.emptyTitle')}
            hint={t('app.subjects.emptyDescription')}
            action={
              actions ? (
                <Button variant="outline" onClick={onAdd}>
                  {t('app.subjects.addSubject')}
                </Button>
              ) : null
            }
          />
        }
        rows={subjects}
        columns={columns}
        rowKey={subjectKey}
        rowTestId="subject-row"
        rowHeight={57}
        renderCard={renderCard}
        cardHeight={220}
      />
    </>
  )
}
