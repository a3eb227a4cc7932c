// The one confirmation every destructive action asks: what goes, then Cancel or the action.
import { useCallback, useRef, useState } from 'react'
import type { ReactElement, ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import * as DialogPrimitive from '@radix-ui/react-dialog'
import { Button } from './button'
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle } from './dialog'

export interface ConfirmRequest {
  /** The question, naming the record ("Delete Grade 5?"). */
  title: ReactNode
  /** What goes with it, or what stays. */
  body?: ReactNode
  /** The action's label; "Delete" by default. */
  confirmLabel?: ReactNode
}

export function ConfirmDialog({
  request,
  onAnswer,
}: {
  request: ConfirmRequest | null
  onAnswer: (confirmed: boolean) => void
}) {
  const { t } = useTranslation()
  return (
    <Dialog open={request !== null} onOpenChange={(open) => (open ? undefined : onAnswer(false))}>
      <DialogContent data-testid="confirm-dialog" role="alertdialog">
        <DialogHeader>
          <DialogTitle>{request?.title}</DialogTitle>
          {request?.body ? (
            <DialogPrimitive.Description className="text-sm text-muted-foreground">
              {request.body}
            </DialogPrimitive.Description>
          ) : null}
        </DialogHeader>
        <DialogFooter className="gap-2">
          <Button type="button" variant="outline" onClick={() => onAnswer(false)}>
            {t('common.cancel')}
          </Button>
          <Button type="button" variant="destructive" data-testid="confirm-action" onClick={() => onAnswer(true)}>
            {request?.confirmLabel ?? t('common.delete')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}

/**
 * `confirm` opens the dialog and resolves with the answer; render `dialog` once in the component.
 * A second request while one is open answers the first with "no".
 */
export function useConfirm(): { confirm: (request: ConfirmRequest) => Promise<boolean>; dialog: ReactElement } {
  const [request, setRequest] = useState<ConfirmRequest | null>(null)
  const answer = useRef<((confirmed: boolean) => void) | null>(null)
  const onAnswer = useCallback((confirmed: boolean) => {
    answer.current?.(confirmed)
    answer.current = null
    setRequest(null)
  }, [])
  const confirm = useCallback((next: ConfirmRequest) => {
    answer.current?.(false)
    setRequest(next)
    return new Promise<boolean>((resolve) => {
      answer.current = resolve
    })
  }, [])
  return { confirm, dialog: <ConfirmDialog request={request} onAnswer={onAnswer} /> }
}
