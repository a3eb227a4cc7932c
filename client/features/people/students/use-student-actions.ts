// What the students page does: add, edit and delete a student, and import students from a file.
import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { useProfile } from '../../../data/hooks/profile'
import { toast } from '../../../ui/toaster'
import { useSubmitOnce } from '../../../ui/use-submit-once'
import { useRecordEditor } from '../directory/use-record-editor'
import { createImportPreview, NO_IMPORT } from '../import/import-preview'
import type { ImportPreview } from '../import/import-preview'
import { useImportStudents } from '../import/import-students'
import { importable } from '../import/student-csv'
import { EMPTY_STUDENT_FORM, formFromStudent, fullName, studentValues } from './student-model'
import type { Student, StudentForm } from './student-model'

const STUDENT_KEYS = [['students']]

export function useStudentEditor() {
  const { t } = useTranslation()
  const texts = useMemo(
    () => ({
      created: t('students.created'),
      saved: t('students.saved'),
      saveError: t('students.saveError'),
      deleted: t('students.deleted'),
      deleteError: t('students.deleteError'),
      confirmTitle: (student: Student) => t('students.confirmDelete', { name: fullName(student) }),
      confirmBody: t('common.confirm.student'),
    }),
    [t],
  )
  return useRecordEditor<Student, StudentForm>({
    table: 'students',
    saveKeys: STUDENT_KEYS,
    deleteKeys: STUDENT_KEYS,
    emptyForm: EMPTY_STUDENT_FORM,
    formFrom: formFromStudent,
    values: studentValues,
    texts,
  })
}

export function useStudentImport() {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const importer = useImportStudents()
  const once = useSubmitOnce()
  const [open, setOpen] = useState(false)
  const [imported, setImported] = useState<ImportPreview>(NO_IMPORT)
  const chooseFile = useMemo(() => createImportPreview(setImported), [])

  const openImport = () => {
    setImported(NO_IMPORT)
    setOpen(true)
  }
  const confirmImport = () => {
    const schoolId = profile?.school_id
    const rows = imported.rows ?? []
    if (!schoolId || !rows.some(importable)) return
    void once.submit(async () => {
      const count = await importer.mutateAsync({ schoolId, rows })
      toast.success(t('students.import.success', { count }))
      setOpen(false)
    }, t('students.import.error'))
  }

  const dialog = {
    open,
    onOpenChange: setOpen,
    rows: imported.rows,
    fileName: imported.fileName,
    readError: imported.readError,
    onFile: (file: File) => void chooseFile(file),
    onConfirm: confirmImport,
    isPending: once.pending,
  }
  return { openImport, dialog }
}
