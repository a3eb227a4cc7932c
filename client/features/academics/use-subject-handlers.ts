import { useCallback, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { errorText } from '../../core/error-text'
import { csvFileName, downloadText } from '../../data/values/csv'
import { useProfile } from '../../data/hooks/profile'
import type { Row } from '../../data/schema/database'
import { useTableSave } from '../../data/hooks/table-hooks'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { useDeleteSubject } from './academic-hooks'
import { subjectsCsv, type SubjectCoverage, type SubjectListRow } from './subject-coverage'
import { NEW_SUBJECT, subjectDraftOf, subjectValues, type SubjectDraft } from './subject-draft'
import { useConfirmedDelete } from './use-confirmed-delete'

/** What the subjects page does: add or edit a subject in the form, save it once, delete one, export the list. */
export function useSubjectHandlers() {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const save = useTableSave('subjects')
  const once = useSubmitOnce()
  const remove = useDeleteSubject()
  const { destroy: confirmAndDelete, dialog: confirmDialog } = useConfirmedDelete<Row<'subjects'>>({
    remove: (id) => remove.mutateAsync(id),
    question: (subject) => ({
      title: t('app.subjects.confirmDelete', { name: subject.name }),
      body: t('common.confirm.subject'),
    }),
    deleted: t('app.subjects.toastDeleted'),
    failureText: (failure) => errorText(failure, t('app.subjects.toastDeleteError')),
  })
  // The form's fields; null while the form is closed.
  const [draft, setDraft] = useState<SubjectDraft | null>(null)

  const submit = async () => {
    const values = draft && subjectValues(draft, profile?.school_id)
    if (!draft || !values) return
    await once.submit(async () => {
      await save.mutateAsync({ newId: once.newId(), id: draft.id, values })
      toast.success(draft.id ? t('app.subjects.toastUpdated') : t('app.subjects.toastAdded'))
      setDraft(null)
    }, t('app.subjects.toastSaveError'))
  }

  // Stable, so the rows that take them are not drawn again on every keystroke in the search.
  const openEdit = useCallback((subject: Row<'subjects'>) => setDraft(subjectDraftOf(subject)), [])
  const destroy = useCallback((subject: Row<'subjects'>) => void confirmAndDelete(subject), [confirmAndDelete])

  return {
    confirmDialog,
    draft,
    setDraft,
    saving: once.pending,
    openAdd: () => setDraft(NEW_SUBJECT),
    openEdit,
    closeDialog: () => setDraft(null),
    submit: () => void submit(),
    destroy,
    exportCsv: (subjects: readonly SubjectListRow[], coverage: ReadonlyMap<string, SubjectCoverage>) =>
      downloadText(subjectsCsv(subjects, coverage), csvFileName('subjects'), 'text/csv;charset=utf-8;'),
  }
}
