import { useCallback, useRef } from 'react'
import { useConfirm, type ConfirmRequest } from '../../ui/confirm-dialog'
import { toast } from '../../ui/toaster'

/** A record that can be deleted: all the deletion needs of it is its id. */
interface Deletable {
  id: string
}

export interface ConfirmedDelete<R extends Deletable> {
  remove: (id: string) => Promise<unknown>
  question: (record: R) => ConfirmRequest
  deleted: string
  failureText: (failure: unknown) => string
}

/**
 * Deletes a record only once the user confirms, then says in a toast how it went. `destroy` keeps its
 * identity across renders, so rows that offer it are not drawn again; `dialog` is the confirmation to render.
 */
export function useConfirmedDelete<R extends Deletable>(options: ConfirmedDelete<R>) {
  const { confirm, dialog } = useConfirm()
  const latest = useRef(options)
  latest.current = options
  const destroy = useCallback(
    async (record: R) => {
      const { remove, question, deleted, failureText } = latest.current
      if (!(await confirm(question(record)))) return
      try {
        await remove(record.id)
        toast.success(deleted)
      } catch (failure) {
        toast.error(failureText(failure))
      }
    },
    [confirm],
  )
  return { destroy, dialog }
}
