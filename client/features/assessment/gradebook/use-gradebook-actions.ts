// What the gradebook's buttons do: save the typed marks, export the ranking, delete an assessment.
import { useTranslation } from 'react-i18next'
import { downloadText } from '../../../data/values/csv'
import { useTableDelete, useTableUpsert } from '../../../data/hooks/table-hooks'
import { useConfirm } from '../../../ui/confirm-dialog'
import { toast } from '../../../ui/toaster'
import { withErrorToast } from '../save-feedback'
import { gradebookCsv, gradebookFileName } from './gradebook-model'
import type { GradebookPageData } from './use-gradebook-page'

export function useGradebookActions(page: GradebookPageData) {
  const { t } = useTranslation()
  const upsertMarks = useTableUpsert('marks', 'assessment_id,student_id')
  const removeAssessment = useTableDelete('assessments')
  const { confirm, dialog } = useConfirm()
  const { profile, assessmentId, roster, max, scores } = page

  const saveMarks = () =>
    withErrorToast(async () => {
      if (!profile?.school_id || !assessmentId) return
      const written = scores.collect(
        roster.map((s) => s.id),
        max,
      )
      if (!written) return
      if (written.length === 0) {
        toast.error(t('app.gradebook.toast.enterOne'))
        return
      }
      await upsertMarks.mutateAsync(
        written.map(({ studentId, score }) => ({
          school_id: profile.school_id,
          assessment_id: assessmentId,
          student_id: studentId,
          score,
        })),
      )
      scores.clearDrafts()
      toast.success(t('app.gradebook.toast.marksSaved'))
    })

  const exportCsv = () =>
    downloadText(
      gradebookCsv(page.ranking, page.assessments, page.marks),
      gradebookFileName(page.label || t('app.gradebook.classFallback')),
      'text/csv;charset=utf-8;',
    )

  const deleteAssessment = async (id: string) => {
    if (!(await confirm({ title: t('app.gradebook.confirmDelete'), body: t('common.confirm.assessment') }))) return
    void withErrorToast(async () => void (await removeAssessment.mutateAsync(id)))
  }

  return { saveMarks, saving: upsertMarks.isPending, exportCsv, deleteAssessment, dialog }
}

export type GradebookActions = ReturnType<typeof useGradebookActions>
