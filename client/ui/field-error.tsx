/** The message under a field whose value breaks a rule; pair it with the field's aria-invalid and aria-describedby. */
export function FieldError({ id, show, text }: { id: string; show: boolean; text: string | null | undefined }) {
  if (!show || !text) return null
  return (
    <p id={id} role="alert" className="text-xs font-medium text-destructive">
      {text}
    </p>
  )
}
