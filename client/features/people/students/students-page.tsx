import { useCallback } from 'react'
import { useNavigate } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { Plus } from 'lucide-react'
import { Button } from '../../../ui/button'
import { EmptyState } from '../../../ui/empty-state'
import { ListBody } from '../../../ui/list-body'
import { ReadFailed } from '../../../ui/query-state'
import { StudentImportDialog } from '../import/student-import-dialog'
import { StudentCard } from './student-cells'
import { useStudentColumns } from './student-columns'
import { StudentDialog } from './student-dialog'
import type { Student } from './student-model'
import { StudentsFilters } from './students-filters'
import { StudentsHeader } from './students-header'
import { useStudentEditor, useStudentImport } from './use-student-actions'
import { useStudentsPage } from './use-students-page'

const studentKey = (student: Student) => student.id

export function StudentsPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const page = useStudentsPage()
  const { insights, insightsRead } = page
  const editor = useStudentEditor()
  const { openEdit, confirmDelete } = editor
  const importer = useStudentImport()
  const columns = useStudentColumns({ insights, insightsRead, onEdit: openEdit, onDelete: confirmDelete })

  const openStudent = useCallback(
    (student: Student) => void navigate({ to: '/students/$studentId', params: { studentId: student.id } }),
    [navigate],
  )
  const renderCard = useCallback(
    (student: Student) => (
      <StudentCard
        key={student.id}
        student={student}
        insight={insights.get(student.id)}
        insightsRead={insightsRead}
        onEdit={openEdit}
        onDelete={confirmDelete}
      />
    ),
    [insights, insightsRead, openEdit, confirmDelete],
  )

  return (
    <div className="space-y-6">
      {editor.confirmDialog}
      <StudentsHeader page={page} onImport={importer.openImport} onAdd={editor.openAdd} />

      {/* Classes, attendance and balances come from these reads: a failure says so above the list. */}
      {insightsRead.state === 'failed' ? <ReadFailed read={insightsRead} /> : null}

      <StudentsFilters page={page} />

      <ListBody
        read={page.listRead}
        view={page.list.view}
        skeleton={{ rows: 8, columns: 6 }}
        empty={
          <EmptyState
            title={t('students.empty')}
            action={
              <Button variant="outline" onClick={editor.openAdd}>
                <Plus className="size-4" />
                {t('students.add')}
              </Button>
            }
          />
        }
        tableClassName="card-soft overflow-hidden rounded-2xl"
        rows={page.filtered}
        columns={columns}
        rowKey={studentKey}
        onRowClick={openStudent}
        renderCard={renderCard}
        cardHeight={260}
      />

      <StudentDialog {...editor.dialog} />
      <StudentImportDialog {...importer.dialog} />
    </div>
  )
}
