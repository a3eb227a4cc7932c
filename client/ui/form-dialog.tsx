// The frame every add/edit dialog shares: title, the caller's fields, then cancel and save.
import type { FormEvent, ReactNode } from 'react'
import { Button } from './button'
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle } from './dialog'

export function FormDialog({
  open,
  onClose,
  title,
  className,
  onSubmit,
  submitLabel,
  saving,
  cancelLabel,
  children,
}: {
  open: boolean
  /** Escape, the overlay, the close button and Cancel all end here. */
  onClose: () => void
  title: ReactNode
  /** The dialog's width, for forms wider than the default. */
  className?: string
  /** Called with the browser's own submission already stopped. */
  onSubmit: () => void
  submitLabel: ReactNode
  saving: boolean
  /** Shown as a Cancel button beside save when given. */
  cancelLabel?: ReactNode
  children: ReactNode
}) {
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault()
    onSubmit()
  }
  return (
    <Dialog open={open} onOpenChange={(next) => (next ? undefined : onClose())}>
      <DialogContent className={className}>
        <DialogHeader>
          <DialogTitle className="flex items-center gap-2">{title}</DialogTitle>
        </DialogHeader>
        <form className="space-y-4" onSubmit={submit}>
          {children}
          <DialogFooter>
            {cancelLabel ? (
              <Button type="button" variant="outline" onClick={onClose}>
                {cancelLabel}
              </Button>
            ) : null}
            <Button type="submit" disabled={saving}>
              {submitLabel}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  )
}
