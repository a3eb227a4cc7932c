// What the register's buttons do: save the day's register under the term that holds the day,
// export it, and mark every learner present.
import { useTranslation } from 'react-i18next'
import { downloadText } from '../../../data/values/csv'
import { todayLocal } from '../../../data/values/local-date'
import { toast } from '../../../ui/toaster'
import { withErrorToast } from '../save-feedback'
import { attendanceCsv, isFutureDay, registerRows, termForDay } from './attendance-model'
import { useAttendanceUpsert } from './attendance-hooks'
import { allPresent } from './register-page-model'
import type { AttendancePageData } from './use-attendance-page'

export function useAttendanceActions(page: AttendancePageData) {
  const { t } = useTranslation()
  const upsert = useAttendanceUpsert()
  const { profile, classId, date, roster, statuses } = page

  const save = () =>
    withErrorToast(async () => {
      if (!profile?.school_id || !classId || !date) return
      if (isFutureDay(date, todayLocal())) {
        toast.error(t('app.attendance.toast.futureDay'))
        return
      }
      const term = termForDay(page.terms, date)
      await upsert.mutateAsync(
        registerRows(roster, statuses, {
          school_id: profile.school_id,
          class_id: classId,
          date,
          term_id: term ? term.id : null,
        }),
      )
      page.clearDrafts()
      toast.success(t('app.attendance.toast.saved'))
    })

  const exportCsv = () => {
    const name = page.className ?? t('app.attendance.classFallback')
    const { text, fileName } = attendanceCsv(roster, statuses, page.studentTallies, name, date || todayLocal())
    downloadText(text, fileName, 'text/csv;charset=utf-8;')
  }

  const markAllPresent = () => page.setDrafts(allPresent(roster))

  return { save, saving: upsert.isPending, exportCsv, markAllPresent }
}

export type AttendanceActions = ReturnType<typeof useAttendanceActions>
