import { useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { useTableDelete, useTableQuery, useTableSave } from '../../data/hooks/table-hooks'
import { useConfirm } from '../../ui/confirm-dialog'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { useCascadingDelete } from '../academics/academic-hooks'
import { removeYearDependents } from '../academics/mirror-cascade'
import { showError } from './row-editor'
import { termValues, yearValues, type YearDraft } from './settings-rules'

const EMPTY: YearDraft = { name: '', start: '', end: '' }

/** The school's academic years with their terms, the forms that add them, and their deletes. */
export function useAcademicYears(schoolId: string | null) {
  const { t } = useTranslation()
  const years = useTableQuery('academic_years', { order: { column: 'name', ascending: false } })
  const { data: terms } = useTableQuery('terms', { order: { column: 'start_date' } })
  const saveYear = useTableSave('academic_years')
  const yearOnce = useSubmitOnce()
  const saveTerm = useTableSave('terms')
  const termOnce = useSubmitOnce()
  const deleteYear = useCascadingDelete('academic_years', removeYearDependents, ['academic_years', 'terms'])
  const deleteTerm = useTableDelete('terms')
  const { confirm, dialog } = useConfirm()
  const ask = (name: string, body: string, action: () => Promise<unknown>) =>
    void confirm({ title: t('common.confirm.title', { name }), body }).then((yes) =>
      yes ? action().catch(showError) : undefined,
    )
  const [yearDraft, setYearDraft] = useState<YearDraft>(EMPTY)
  const [termDraft, setTermDraft] = useState<YearDraft>(EMPTY)
  const [termYear, setTermYear] = useState('')

  const yearList = years.data ?? []
  const addYear = async (event: FormEvent) => {
    event.preventDefault()
    // The first year is made current, so the list must be known before a year is added.
    if (!schoolId || !yearDraft.name.trim() || !years.isSuccess) return
    await yearOnce.submit(async () => {
      await saveYear.mutateAsync({ newId: yearOnce.newId(), values: yearValues(yearDraft, schoolId, yearList.length) })
      setYearDraft(EMPTY)
      toast.success(t('app.settings.sessions.yearCreated'))
    })
  }
  const addTerm = async (event: FormEvent) => {
    event.preventDefault()
    const values = termValues(termDraft, schoolId, termYear)
    if (!values) return
    await termOnce.submit(async () => {
      await saveTerm.mutateAsync({ newId: termOnce.newId(), values })
      setTermDraft(EMPTY)
      toast.success(t('app.settings.sessions.termAdded'))
    })
  }

  return {
    yearList,
    terms: terms ?? [],
    confirmDialog: dialog,
    yearForm: {
      draft: yearDraft,
      setDraft: setYearDraft,
      add: addYear,
      ready: years.isSuccess,
      pending: yearOnce.pending,
    },
    termForm: { draft: termDraft, setDraft: setTermDraft, year: termYear, setYear: setTermYear, add: addTerm },
    termPending: termOnce.pending,
    askDeleteYear: (name: string, id: string) => ask(name, t('common.confirm.year'), () => deleteYear.mutateAsync(id)),
    askDeleteTerm: (name: string, id: string) => ask(name, t('common.confirm.term'), () => deleteTerm.mutateAsync(id)),
  }
}

export type AcademicYears = ReturnType<typeof useAcademicYears>
