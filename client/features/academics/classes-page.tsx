import { useMemo } from 'react'
import { ClassDialog } from './class-dialog'
import { ClassesFilters } from './classes-filters'
import { ClassesHeader } from './classes-header'
import { ClassesList } from './classes-list'
import { useClassHandlers } from './use-class-handlers'
import { useClassesPage } from './use-classes-page'

export function ClassesPage() {
  const page = useClassesPage()
  const handlers = useClassHandlers()
  const { openEdit, destroy } = handlers
  const actions = useMemo(
    () => (page.isAdmin ? { onEdit: openEdit, onDelete: destroy } : null),
    [page.isAdmin, openEdit, destroy],
  )

  return (
    <div className="space-y-6">
      {handlers.confirmDialog}
      <ClassesHeader
        figures={page.figures}
        listRead={page.listRead}
        insightsRead={page.insightsRead}
        isAdmin={page.isAdmin}
        onExport={() => handlers.exportCsv(page.filtered, page.insights)}
        onAdd={handlers.openAdd}
      />
      <ClassesFilters
        filters={page.filters}
        onChange={page.setFilters}
        teachers={page.teachers}
        view={page.view}
        onViewChange={page.setView}
      />
      <ClassesList
        classes={page.filtered}
        listRead={page.listRead}
        insights={page.insights}
        insightsRead={page.insightsRead}
        view={page.view}
        actions={actions}
        onOpen={handlers.open}
        onAdd={handlers.openAdd}
      />
      <ClassDialog
        open={handlers.editing !== null}
        klass={handlers.editing?.klass ?? null}
        onClose={handlers.closeDialog}
      />
    </div>
  )
}

export const component = ClassesPage
