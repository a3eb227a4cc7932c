// Saving a class's per-term marks: only the rows that changed, each with its own maximum.
import { useTranslation } from 'react-i18next'
import { useTableUpsert } from '../../../data/hooks/table-hooks'
import { toast } from '../../../ui/toaster'
import { withErrorToast } from '../save-feedback'
import { marksToWrite } from './marks-model'
import type { ClassMarksPanelData } from './use-class-marks-panel'

const PER_TERM_KEY = 'student_id,subject_id,term_id,assessment_type_id'

export function useClassMarksSave(panel: ClassMarksPanelData) {
  const { t } = useTranslation()
  const upsert = useTableUpsert('marks', PER_TERM_KEY)
  const { profile, classId, subjectId, typeId, termId, roster, stored, maxima, outOfRule, scores } = panel

  const save = () =>
    withErrorToast(async () => {
      if (!profile?.school_id || !subjectId || !typeId || !termId || panel.outOfError) return
      const collected = scores.collectWith((current) =>
        marksToWrite(
          roster.map((s) => s.id),
          current,
          stored,
          maxima,
          outOfRule,
        ),
      )
      if (!collected) return
      const rows = collected.rows
      if (rows.length === 0) {
        toast.error(t('app.marks.enterAtLeastOneScore'))
        return
      }
      await upsert.mutateAsync(
        rows.map(({ studentId, score, max }) => ({
          school_id: profile.school_id,
          student_id: studentId,
          class_id: classId,
          subject_id: subjectId,
          term_id: termId,
          assessment_type_id: typeId,
          score,
          max_score: max,
          recorded_by: profile.id,
        })),
      )
      scores.clearDrafts()
      panel.clearOutOf()
      toast.success(t('app.marks.savedScores', { count: rows.length }))
    })

  return { save, saving: upsert.isPending }
}
