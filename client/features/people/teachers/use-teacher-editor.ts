// Adding, editing and deleting a teacher from the teachers page.
import { useMemo } from 'react'
import { useTranslation } from 'react-i18next'
import { useRecordEditor } from '../directory/use-record-editor'
import { EMPTY_TEACHER_FORM, formFromTeacher, teacherValues } from './teacher-model'
import type { Teacher, TeacherForm } from './teacher-model'

const SAVE_KEYS = [['teachers']]
// Classes show their homeroom teacher's name, so a deletion refreshes them too.
const DELETE_KEYS = [['teachers'], ['classes']]

export function useTeacherEditor() {
  const { t } = useTranslation()
  const texts = useMemo(
    () => ({
      created: t('app.teachers.toasts.added'),
      saved: t('app.teachers.toasts.updated'),
      saveError: t('app.teachers.toasts.saveError'),
      deleted: t('app.teachers.toasts.deleted'),
      deleteError: t('app.teachers.toasts.deleteError'),
      confirmTitle: (teacher: Teacher) => t('app.teachers.confirmDelete', { name: teacher.full_name }),
      confirmBody: t('common.confirm.teacher'),
    }),
    [t],
  )
  return useRecordEditor<Teacher, TeacherForm>({
    table: 'teachers',
    saveKeys: SAVE_KEYS,
    deleteKeys: DELETE_KEYS,
    emptyForm: EMPTY_TEACHER_FORM,
    formFrom: formFromTeacher,
    values: teacherValues,
    texts,
  })
}
