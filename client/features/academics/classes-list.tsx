import { useCallback } from 'react'
import { useTranslation } from 'react-i18next'
import { Button } from '../../ui/button'
import { EmptyState } from '../../ui/empty-state'
import { ListBody } from '../../ui/list-body'
import type { ListView } from '../../ui/list-controls'
import type { ReadStatus } from '../../ui/query-state'
import { ClassCard, type ClassRowActions } from './class-card'
import { useClassColumns } from './class-columns'
import type { ClassInsight } from './class-insights'
import type { ClassWithTeacher } from './queries'

const classKey = (klass: ClassWithTeacher) => klass.id

/** The classes as a table or as cards, once read; a row opens its class. */
export function ClassesList({
  classes,
  listRead,
  insights,
  insightsRead,
  view,
  actions,
  onOpen,
  onAdd,
}: {
  classes: readonly ClassWithTeacher[]
  listRead: ReadStatus
  insights: ReadonlyMap<string, ClassInsight>
  insightsRead: ReadStatus
  view: ListView
  /** Edit and delete, for administrators; null for everyone else. */
  actions: ClassRowActions | null
  onOpen: (klass: ClassWithTeacher) => void
  onAdd: () => void
}) {
  const { t } = useTranslation()
  const columns = useClassColumns(insights, insightsRead, actions)
  const renderCard = useCallback(
    (klass: ClassWithTeacher) => (
      <ClassCard
        key={classKey(klass)}
        klass={klass}
        insight={insights.get(classKey(klass))}
        insightsRead={insightsRead}
        actions={actions}
      />
    ),
    [insights, insightsRead, actions],
  )
  return (
    <ListBody
      read={listRead}
      view={view}
      skeleton={{ rows: 6, columns: 5 }}
      empty={
        <EmptyState
          title={t('app.classes.emptyTitle')}
          action={
            actions ? (
              <Button variant="outline" onClick={onAdd}>
                {t('app.classes.addClass')}
              </Button>
            ) : null
          }
        />
      }
      rows={classes}
      columns={columns}
      rowKey={classKey}
      rowTestId="class-row"
      onRowClick={onOpen}
      rowHeight={57}
      renderCard={renderCard}
      cardHeight={260}
    />
  )
}
