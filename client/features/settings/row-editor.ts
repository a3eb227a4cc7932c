import { useState } from 'react'
import { errorText } from '../../core/error-text'
import type { Insert, TableName, Update } from '../../data/schema/database'
import { useTableDelete, useTableSave } from '../../data/hooks/table-hooks'
import { useConfirm } from '../../ui/confirm-dialog'
import type { ConfirmRequest } from '../../ui/confirm-dialog'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'

export const showError = (failure: unknown) => toast.error(errorText(failure))

/** Add-or-edit state of a settings list: the form's draft and the row being edited, if any. */
export function useRowEditor<K extends TableName, D>(kind: K, empty: D, messages: { added: string; updated: string }) {
  const save = useTableSave(kind)
  const remove = useTableDelete(kind)
  const once = useSubmitOnce()
  const { confirm, dialog } = useConfirm()
  const [draft, setDraft] = useState<D>(empty)
  const [editingId, setEditingId] = useState<string | null>(null)

  const reset = () => {
    setDraft(empty)
    setEditingId(null)
  }
  const submit = (values: Insert<K> | Update<K>) =>
    once.submit(async () => {
      await save.mutateAsync({ id: editingId ?? undefined, newId: once.newId(), values })
      toast.success(editingId ? messages.updated : messages.added)
      reset()
    })
  const edit = (id: string, next: D) => {
    setEditingId(id)
    setDraft(next)
  }
  /** Asks first; render `confirmDialog` once in the card. */
  const destroy = async (id: string, request: ConfirmRequest) => {
    if (!(await confirm(request))) return
    await remove.mutateAsync(id).catch(showError)
  }
  return { draft, setDraft, editingId, reset, submit, edit, destroy, confirmDialog: dialog, saving: once.pending }
}
