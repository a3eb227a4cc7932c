// Labelled form fields: the label over the control, and the rule's message under it when the value breaks one.
import { useState } from 'react'
import type { ComponentProps, ReactNode } from 'react'
import { cn } from './cn'
import { FieldError } from './field-error'
import { Input } from './input'
import { Label } from './label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from './select'
import { WINDOW_FROM } from './windowed-list'

/** The id of the message under field `id`, for the control's aria-describedby. */
export const errorIdOf = (id: string) => `${id}-error`

/**
 * A label over any control. With `htmlFor` the label names the control; a radix select names itself with an
 * aria-label instead, so its label is left unbound.
 */
export function Field({
  htmlFor,
  label,
  error,
  className,
  children,
}: {
  htmlFor?: string
  label: ReactNode
  error?: string | null
  className?: string
  children: ReactNode
}) {
  return (
    <div className={cn('space-y-1.5', className)}>
      <Label htmlFor={htmlFor}>{label}</Label>
      {children}
      {htmlFor ? <FieldError id={errorIdOf(htmlFor)} show={Boolean(error)} text={error} /> : null}
    </div>
  )
}

export interface TextFieldProps extends Omit<ComponentProps<'input'>, 'onChange' | 'value'> {
  id: string
  label: ReactNode
  value: string
  onChange: (value: string) => void
  /** The broken rule's message; marks the input invalid and shows under it. */
  error?: string | null
}

/** A labelled input whose change hands back the text. */
export function TextField({ id, label, value, onChange, error, className, ...input }: TextFieldProps) {
  return (
    <Field htmlFor={id} label={label} error={error} className={className}>
      <Input
        id={id}
        value={value}
        aria-invalid={error ? true : undefined}
        aria-describedby={error ? errorIdOf(id) : undefined}
        onChange={(e) => onChange(e.target.value)}
        {...input}
      />
    </Field>
  )
}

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

/**
 * The choices a select renders: every one while open; while closed, a long list only the chosen one
 * (its label is what the closed select shows). A closed select still builds every item it holds,
 * which for a school's two thousand students costs most of a second on each page that offers them.
 */
export function renderedChoices(choices: readonly Choice[], value: string, open: boolean): readonly Choice[] {
  if (open || choices.length <= WINDOW_FROM) return choices
  return choices.filter((choice) => choice.value === value)
}

/** A labelled select; radix forbids empty item values, so callers use sentinel values for "none". */
export function ChoiceField({ id, label, value, onChange, choices, placeholder, disabled }: ChoiceFieldProps) {
  const [open, setOpen] = useState(false)
  return (
    <Field htmlFor={id} label={label}>
      <Select value={value} onValueChange={onChange} disabled={disabled} onOpenChange={setOpen}>
        <SelectTrigger id={id}>
          <SelectValue placeholder={placeholder} />
        </SelectTrigger>
        <SelectContent>
          {renderedChoices(choices, value, open).map((choice) => (
            <SelectItem key={choice.value} value={choice.value}>
              {choice.label}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </Field>
  )
}
