import { useCallback } from 'react'
import { useNavigate } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { Plus } from 'lucide-react'
import { Button } from '../../../ui/button'
import { EmptyState } from '../../../ui/empty-state'
import { ListBody } from '../../../ui/list-body'
import { TeacherCard } from './teacher-cells'
import { useTeacherColumns } from './teacher-columns'
import { TeacherDialog } from './teacher-dialog'
import type { Teacher } from './teacher-model'
import { TeachersFilters } from './teachers-filters'
import { TeachersHeader } from './teachers-header'
import { useTeacherEditor } from './use-teacher-editor'
import { useTeachersPage } from './use-teachers-page'

const teacherKey = (teacher: Teacher) => teacher.id

export function TeachersPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const page = useTeachersPage()
  const { insights, canManage } = page
  const editor = useTeacherEditor()
  const { openEdit, confirmDelete } = editor
  const columns = useTeacherColumns({ insights, canManage, onEdit: openEdit, onDelete: confirmDelete })

  const openTeacher = useCallback(
    (teacher: Teacher) => void navigate({ to: '/teachers/$teacherId', params: { teacherId: teacher.id } }),
    [navigate],
  )
  const renderCard = useCallback(
    (teacher: Teacher) => (
      <TeacherCard
        key={teacher.id}
        row={teacher}
        insight={insights.get(teacher.id)}
        canManage={canManage}
        onEdit={openEdit}
        onDelete={confirmDelete}
      />
    ),
    [insights, canManage, openEdit, confirmDelete],
  )
  const addButton = (variant: 'default' | 'outline') =>
    canManage ? (
      <Button variant={variant} onClick={editor.openAdd}>
        <Plus className="size-4" />
        {t('app.teachers.add')}
      </Button>
    ) : null

  return (
    <div className="space-y-6">
      {editor.confirmDialog}
      <TeachersHeader page={page} addButton={addButton('default')} />
      <TeachersFilters page={page} />
      <ListBody
        read={page.listRead}
        view={page.list.view}
        skeleton={{ rows: 6, columns: 5 }}
        empty={<EmptyState title={t('app.teachers.empty')} action={addButton('outline')} />}
        tableClassName="card-soft overflow-hidden rounded-2xl"
        rows={page.filtered}
        columns={columns}
        rowKey={teacherKey}
        onRowClick={openTeacher}
        rowTestId="teacher-row"
        renderCard={renderCard}
        cardHeight={240}
      />
      <TeacherDialog {...editor.dialog} />
    </div>
  )
}
