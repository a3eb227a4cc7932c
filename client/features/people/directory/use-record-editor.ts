// Adding, editing and deleting a directory's records: the form dialog's state, a save sent once however
// often it is pressed, and a deletion only after the user confirmed it.
import { useCallback, useState } from 'react'
import type { QueryKey } from '@tanstack/react-query'
import { errorText } from '../../../core/error-text'
import { useDeleteRecord, useSaveRecord } from '../../../data/hooks/core-queries'
import type { MirroredTable } from '../../../data/store/mirror-schema'
import type { SaveInput } from '../../../data/hooks/record-roads'
import { useProfile } from '../../../data/hooks/profile'
import { useConfirm } from '../../../ui/confirm-dialog'
import { toast } from '../../../ui/toaster'
import { useSubmitOnce } from '../../../ui/use-submit-once'

export interface RecordEditorTexts<Row> {
  created: string
  saved: string
  saveError: string
  deleted: string
  deleteError: string
  confirmTitle: (row: Row) => string
  confirmBody: string
}

export interface RecordEditorOptions<Row, Form> {
  table: MirroredTable
  saveKeys: QueryKey[]
  deleteKeys: QueryKey[]
  emptyForm: Form
  formFrom: (row: Row) => Form
  values: (form: Form, schoolId: string) => SaveInput['values']
  /** Keep the same object across renders (useMemo), so the row actions keep their identity. */
  texts: RecordEditorTexts<Row>
}

export function useRecordEditor<Row extends { id: string }, Form>(options: RecordEditorOptions<Row, Form>) {
  const { table, saveKeys, deleteKeys, emptyForm, formFrom, values, texts } = options
  const { data: profile } = useProfile()
  const save = useSaveRecord(table, saveKeys)
  const once = useSubmitOnce()
  const { mutate: deleteRecord } = useDeleteRecord(table, deleteKeys)
  const { confirm, dialog: confirmDialog } = useConfirm()
  const [open, setOpen] = useState(false)
  const [editing, setEditing] = useState<Row | null>(null)
  const [form, setForm] = useState<Form>(emptyForm)

  const openAdd = () => {
    setEditing(null)
    setForm(emptyForm)
    setOpen(true)
  }
  // The row actions keep their identity across keystrokes, so typing in search re-renders no row.
  const openEdit = useCallback(
    (row: Row) => {
      setEditing(row)
      setForm(formFrom(row))
      setOpen(true)
    },
    [formFrom],
  )
  const submit = () => {
    const schoolId = profile?.school_id
    if (!schoolId) return
    void once.submit(async () => {
      await save.mutateAsync({ id: editing?.id, newId: once.newId(), values: values(form, schoolId) })
      toast.success(editing ? texts.saved : texts.created)
      setOpen(false)
    }, texts.saveError)
  }
  const { confirmTitle, confirmBody, deleted, deleteError } = texts
  const confirmDelete = useCallback(
    (row: Row) => {
      void confirm({ title: confirmTitle(row), body: confirmBody }).then((confirmed) => {
        if (!confirmed) return
        deleteRecord(row.id, {
          onSuccess: () => toast.success(deleted),
          onError: (error) => toast.error(errorText(error, deleteError)),
        })
      })
    },
    [confirm, deleteRecord, confirmTitle, confirmBody, deleted, deleteError],
  )

  const dialog = {
    open,
    onOpenChange: setOpen,
    editing: editing !== null,
    form,
    onChange: setForm,
    onSubmit: submit,
    saving: once.pending,
  }
  return { openAdd, openEdit, confirmDelete, confirmDialog, dialog }
}
