import { useCallback, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { useNavigate } from '@tanstack/react-router'
import { csvFileName, downloadText } from '../../data/values/csv'
import { useDeleteClass } from './academic-hooks'
import { classesCsv, type ClassInsight, type ClassListRow } from './class-insights'
import type { ClassWithTeacher } from './queries'
import { useConfirmedDelete } from './use-confirmed-delete'

/** What the classes page does: open a class, add or edit one in the dialog, delete one, export the list. */
export function useClassHandlers() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const remove = useDeleteClass()
  const { destroy: confirmAndDelete, dialog: confirmDialog } = useConfirmedDelete<ClassWithTeacher>({
    remove: (id) => remove.mutateAsync(id),
    question: (klass) => ({
      title: t('app.classes.confirmDelete', { name: klass.name }),
      body: t('common.confirm.class'),
    }),
    deleted: t('app.classes.toastDeleted'),
    failureText: (failure) =>
      failure instanceof Error && failure.message ? failure.message : t('app.classes.toastDeleteError'),
  })
  // The class being edited; null for a new one, the whole state null while the dialog is closed.
  const [editing, setEditing] = useState<{ klass: ClassWithTeacher | null } | null>(null)

  // Stable, so the rows that take them are not drawn again on every keystroke in the search.
  const openEdit = useCallback((klass: ClassWithTeacher) => setEditing({ klass }), [])
  const destroy = useCallback((klass: ClassWithTeacher) => void confirmAndDelete(klass), [confirmAndDelete])
  const open = useCallback(
    (klass: ClassWithTeacher) => void navigate({ to: '/classes/$classId', params: { classId: klass.id } }),
    [navigate],
  )

  return {
    confirmDialog,
    editing,
    openAdd: () => setEditing({ klass: null }),
    openEdit,
    closeDialog: () => setEditing(null),
    destroy,
    open,
    exportCsv: (classes: readonly ClassListRow[], insights: ReadonlyMap<string, ClassInsight>) =>
      downloadText(classesCsv(classes, insights), csvFileName('classes'), 'text/csv;charset=utf-8;'),
  }
}

export type ClassHandlers = ReturnType<typeof useClassHandlers>
