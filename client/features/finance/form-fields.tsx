// Small form pieces the finance cards share.
import type { ComponentProps, ReactNode } from 'react'
import { Trash2 } from 'lucide-react'
import { Button } from '../../ui/button'
import { Input } from '../../ui/input'
import { Label } from '../../ui/label'
import { toast } from '../../ui/toaster'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'

export interface Choice {
  value: string
  label: string
}

export interface ChoiceFieldProps {
  id: string
  label: ReactNode
  value: string
  onChange: (value: string) => void
  choices: readonly Choice[]
  placeholder?: string
  disabled?: boolean
}

/** A labelled select; radix forbids empty item values, so callers use sentinel values for "none". */
export function ChoiceField({ id, label, value, onChange, choices, placeholder, disabled }: ChoiceFieldProps) {
  return (
    <div className="space-y-1.5">
      <Label htmlFor={id}>{label}</Label>
      <Select value={value} onValueChange={onChange} disabled={disabled}>
        <SelectTrigger id={id}>
          <SelectValue placeholder={placeholder} />
        </SelectTrigger>
        <SelectContent>
          {choices.map((choice) => (
            <SelectItem key={choice.value} value={choice.value}>
              {choice.label}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </div>
  )
}

export interface TextFieldProps extends Omit<ComponentProps<'input'>, 'onChange' | 'value'> {
  id: string
  label: ReactNode
  value: string
  onChange: (value: string) => void
}

/** A labelled input whose change hands back the text. */
export function TextField({ id, label, value, onChange, className, ...input }: TextFieldProps) {
  return (
    <div className={className ?? 'space-y-1.5'}>
      <Label htmlFor={id}>{label}</Label>
      <Input id={id} value={value} onChange={(e) => onChange(e.target.value)} {...input} />
    </div>
  )
}

/** The row's delete button: an icon named for assistive technology; a failure shows the backend's message. */
export function DeleteButton({
  label,
  onDelete,
  disabled,
}: {
  label: string
  onDelete: () => Promise<unknown>
  disabled?: boolean
}) {
  return (
    <Button
      size="icon"
      variant="ghost"
      aria-label={label}
      disabled={disabled}
      onClick={() => onDelete().catch((error: unknown) => toast.error(errorText(error)))}
    >
      <Trash2 />
    </Button>
  )
}

export function errorText(error: unknown, fallback = ''): string {
  if (error instanceof Error && error.message) return error.message
  return typeof error === 'string' && error ? error : fallback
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
