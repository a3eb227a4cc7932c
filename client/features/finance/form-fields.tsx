// Small form pieces the finance cards share.
import type { ReactNode } from 'react'
import { Trash2 } from 'lucide-react'
import { errorText } from '../../core/error-text'
import { Button } from '../../ui/button'
import { useConfirm } from '../../ui/confirm-dialog'
import type { ConfirmRequest } from '../../ui/confirm-dialog'
import { toast } from '../../ui/toaster'

/**
 * The row's delete button: an icon named for assistive technology; it asks first, naming what goes,
 * and a failure shows the backend's message.
 */
export function DeleteButton({
  label,
  confirm: request,
  onDelete,
  disabled,
}: {
  label: string
  confirm: ConfirmRequest
  onDelete: () => Promise<unknown>
  disabled?: boolean
}) {
  const { confirm, dialog } = useConfirm()
  const run = async () => {
    if (!(await confirm(request))) return
    await onDelete().catch((error: unknown) => toast.error(errorText(error)))
  }
  return (
    <>
      {dialog}
      <Button size="icon" variant="ghost" aria-label={label} disabled={disabled} onClick={() => void run()}>
        <Trash2 />
      </Button>
    </>
  )
}

/** Figures shown side by side at the top of a card. */
export function FigureRow({ figures }: { figures: readonly { label: ReactNode; value: ReactNode }[] }) {
  return (
    <div className="grid gap-3 sm:grid-cols-3">
      {figures.map((figure, i) => (
        <div key={i} className="rounded-lg border bg-muted/30 p-3">
          <p className="text-xs text-muted-foreground">{figure.label}</p>
          <p className="mt-1 text-lg font-semibold tabular-nums">{figure.value}</p>
        </div>
      ))}
    </div>
  )
}
