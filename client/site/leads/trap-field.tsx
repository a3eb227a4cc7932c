/** The field that only robots fill: out of sight, out of reach, skipped by the tab key. */
export function TrapField({ value, onChange }: { value: string; onChange(value: string): void }) {
  return (
    <input
      type="text"
      name="company"
      tabIndex={-1}
      autoComplete="off"
      aria-hidden="true"
      value={value}
      onChange={(event) => onChange(event.target.value)}
      className="pointer-events-none absolute size-0 opacity-0"
    />
  )
}
