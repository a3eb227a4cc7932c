import { useMemo } from 'react'
import { SubjectDialog } from './subject-dialog'
import { SubjectsFilters } from './subjects-filters'
import { SubjectsHeader } from './subjects-header'
import { SubjectsList } from './subjects-list'
import { useSubjectHandlers } from './use-subject-handlers'
import { useSubjectsPage } from './use-subjects-page'

export function SubjectsPage() {
  const page = useSubjectsPage()
  const handlers = useSubjectHandlers()
  const { openEdit, destroy } = handlers
  const actions = useMemo(
    () => (page.isAdmin ? { onEdit: openEdit, onDelete: destroy } : null),
    [page.isAdmin, openEdit, destroy],
  )

  return (
    <div className="space-y-6">
      {handlers.confirmDialog}
      <SubjectsHeader
        figures={page.figures}
        reads={page.reads}
        isAdmin={page.isAdmin}
        onExport={() => handlers.exportCsv(page.filtered, page.coverage)}
        onAdd={handlers.openAdd}
      />
      <SubjectsFilters
        search={page.search}
        onSearch={page.setSearch}
        filter={page.filter}
        onFilter={page.setFilter}
        view={page.view}
        onViewChange={page.setView}
      />
      <SubjectsList
        subjects={page.filtered}
        reads={page.reads}
        coverage={page.coverage}
        coverageRead={page.coverageRead}
        view={page.view}
        actions={actions}
        onAdd={handlers.openAdd}
      />
      <SubjectDialog
        draft={handlers.draft}
        onChange={handlers.setDraft}
        onClose={handlers.closeDialog}
        onSubmit={handlers.submit}
        saving={handlers.saving}
      />
    </div>
  )
}

export const component = SubjectsPage
