// Small form pieces the finance cards share.
import type { ReactNode } from 'react'
import { Label } from '../../ui/label'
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
