import { useCallback, useRef } from 'react'
import { useConfirm, type ConfirmRequest } from '../../ui/confirm-dialog'
import type { DataRecord } from '../../data/mirror-query'
import { toast } from '../../ui/toaster'

export interface ConfirmedDelete {
  remove: (id: string) => Promise<unknown>
  question: (record: DataRecord) => ConfirmRequest
  deleted: string
  failureText: (failure: unknown) => string
}

/**
 * Deletes a record only once the user confirms, then says in a toast how it went. `destroy` keeps its
 * identity across renders, so rows that offer it are not drawn again; `dialog` is the confirmation to render.
 */
export function useConfirmedDelete(options: ConfirmedDelete) {
  const { confirm, dialog } = useConfirm()
  const latest = useRef(options)
  latest.current = options
  const destroy = useCallback(
    async (record: DataRecord) => {
      const { remove, question, deleted, failureText } = latest.current
      if (!(await confirm(question(record)))) return
      try {
        await remove(String(record.id))
        toast.success(deleted)
      } catch (failure) {
        toast.error(failureText(failure))
      }
    },
    [confirm],
  )
  return { destroy, dialog }
}
