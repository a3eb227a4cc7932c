import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { errorText } from '../../core/error-text'
import type { Row } from '../../data/schema/database'
import { useConfirm } from '../../ui/confirm-dialog'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { blankSlotForm, slotFormOf } from './timetable-form'
import { useDeleteSlot, useSaveSlot } from './timetable-hooks'
import { clashText, validateSlot, type SlotForm, type TimetableSlot } from './timetable-rules'

/**
 * Adding, editing and removing periods: the open form, its clash or save error, and the
 * removal's confirmation. A save runs once at a time and only after the clash check passes
 * against every period of the school.
 */
export function useSlotEditor({
  slots,
  classId,
  currentTerm,
}: {
  slots: readonly TimetableSlot[]
  classId: string | null
  currentTerm: Pick<Row<'terms'>, 'id'> | null
}) {
  const { t } = useTranslation()
  const saveSlot = useSaveSlot()
  const once = useSubmitOnce()
  const deleteSlot = useDeleteSlot()
  const { confirm, dialog } = useConfirm()
  const [form, setForm] = useState<SlotForm | null>(null)
  const [error, setError] = useState<string | null>(null)

  const open = (next: SlotForm) => {
    setForm(next)
    setError(null)
  }
  const openAdd = (day: number) => {
    if (classId) open(blankSlotForm(classId, currentTerm, day))
  }
  const openEdit = (slot: TimetableSlot) => open(slotFormOf(slot))
  const update = (patch: Partial<SlotForm>) => setForm((current) => (current ? { ...current, ...patch } : current))

  const submit = async () => {
    if (!form) return
    const clash = validateSlot(slots, form)
    if (clash) return setError(clashText(clash, t))
    setError(null)
    await once.submit(
      async () => {
        await saveSlot.mutateAsync({ form, newId: once.newId() })
        toast.success(form.id ? t('app.timetable.toast.updated') : t('app.timetable.toast.added'))
        setForm(null)
      },
      (failure) => setError(errorText(failure, t('app.timetable.toast.saveError'))),
    )
  }

  const remove = async (slot: TimetableSlot) => {
    const confirmed = await confirm({
      title: t('app.timetable.confirmRemove'),
      body: t('common.confirm.cannotUndo'),
      confirmLabel: t('common.confirm.remove'),
    })
    if (!confirmed) return
    try {
      await deleteSlot.mutateAsync(slot.id)
      toast.success(t('app.timetable.toast.removed'))
    } catch (failure) {
      toast.error(errorText(failure, t('app.timetable.toast.removeError')))
    }
  }

  return {
    form,
    error,
    saving: once.pending,
    confirmDialog: dialog,
    openAdd,
    openEdit,
    update,
    close: () => setForm(null),
    submit: () => void submit(),
    remove: (slot: TimetableSlot) => void remove(slot),
  }
}
