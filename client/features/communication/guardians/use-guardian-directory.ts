import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { errorText } from '../../../core/error-text'
import { useStudents } from '../../../data/hooks/core-queries'
import { useDefinedQuery, useTableDelete, useTableQuery, useTableSave } from '../../../data/hooks/table-hooks'
import { useConfirm } from '../../../ui/confirm-dialog'
import { toast } from '../../../ui/toaster'
import { useSubmitOnce } from '../../../ui/use-submit-once'
import { useCascadingDelete } from '../../academics/academic-hooks'
import { removeGuardianDependents } from '../../academics/mirror-cascade'
import { guardianLinks } from '../queries'
import { EMPTY_LINK, guardianValues, linkValues } from './guardian-model'
import type { GuardianFormValues, GuardianLinkForm } from './guardian-model'

const EMPTY_GUARDIAN: GuardianFormValues = { full_name: '', email: '', phone: '' }

/** The guardians, their links to students, and the add and delete actions for both. */
export function useGuardianDirectory(schoolId: string | null | undefined) {
  const { t } = useTranslation()
  const { data: guardians = [] } = useTableQuery('guardians', { order: { column: 'full_name' } })
  const { data: links = [] } = useDefinedQuery(guardianLinks)
  const { data: students = [] } = useStudents()
  const saveGuardian = useTableSave('guardians')
  // The guardian's links leave the list with it.
  const deleteGuardian = useCascadingDelete('guardians', removeGuardianDependents, ['guardians', 'student_guardians'])
  const saveLink = useTableSave('student_guardians')
  const deleteLink = useTableDelete('student_guardians')
  const [guardian, setGuardian] = useState(EMPTY_GUARDIAN)
  const [link, setLink] = useState<GuardianLinkForm>(EMPTY_LINK)
  const once = useSubmitOnce()
  const linkOnce = useSubmitOnce()
  const onError = { onError: (error: unknown) => toast.error(errorText(error)) }
  const { confirm, dialog } = useConfirm()
  const ask = (name: string, body: string, action: () => void) =>
    void confirm({ title: t('common.confirm.title', { name }), body }).then((yes) => (yes ? action() : undefined))

  const addGuardian = () => {
    const values = guardianValues(guardian, schoolId)
    if (!values) return
    void once.submit(async () => {
      await saveGuardian.mutateAsync({ newId: once.newId(), values })
      setGuardian(EMPTY_GUARDIAN)
      toast.success(t('app.communication.toast.guardianAdded'))
    })
  }

  const addLink = () => {
    const values = linkValues(link, schoolId)
    if (!values) return
    void linkOnce.submit(async () => {
      await saveLink.mutateAsync({ newId: linkOnce.newId(), values })
      setLink(EMPTY_LINK)
      toast.success(t('app.communication.toast.guardianLinked'))
    })
  }

  return {
    guardians,
    links,
    students,
    confirmDialog: dialog,
    guardianForm: { value: guardian, onChange: setGuardian, onSubmit: addGuardian, pending: once.pending },
    linkForm: { value: link, onChange: setLink, onSubmit: addLink, pending: linkOnce.pending },
    askDeleteGuardian: (name: string, id: string) =>
      ask(name, t('common.confirm.guardian'), () => deleteGuardian.mutate(id, onError)),
    askDeleteLink: (name: string, id: string) =>
      ask(name, t('common.confirm.guardianLink'), () => deleteLink.mutate(id, onError)),
  }
}

export interface DirectoryForm<T> {
  value: T
  onChange: (value: T) => void
  onSubmit: () => void
  pending: boolean
}
