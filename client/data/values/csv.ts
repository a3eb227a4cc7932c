/**
 * The one CSV writer every export uses: comma-separated, a header row, lines joined
 * by line feeds, no byte-order mark.
 */

/** Characters that make a spreadsheet read a text cell as a formula. */
const FORMULA_START = /^[=+\-@\t\r]/
/**
 * A sign then only digits, spaces, dots, slashes, hyphens and parentheses: a phone number or
 * a signed figure. Nothing in it can name a function or a cell, so it is written unguarded.
 */
const INERT_NUMBER = /^[+-][\d\s()./-]*\d[\d\s()./-]*$/
const NEEDS_QUOTES = /[",\n\r]/
/** The guard `csvCell` puts before formula-like text. */
const GUARDED = /^'[=+\-@\t\r]/

/**
 * One cell. Empty for null or undefined; numbers are written as they stand so numeric
 * columns stay numbers; text that a spreadsheet would run as a formula gets a leading
 * apostrophe and quotes, so names typed or imported by anyone show as plain text
 * (`csvUnguard` takes it off again on import).
 */
export function csvCell(value: unknown): string {
  if (value === null || value === undefined) return ''
  const text = String(value)
  if (typeof value === 'string' && FORMULA_START.test(text) && !INERT_NUMBER.test(text))
    return `"'${text.replaceAll('"', '""')}"`
  if (NEEDS_QUOTES.test(text)) return `"${text.replaceAll('"', '""')}"`
  return text
}

/** A read cell without the formula guard `csvCell` wrote, so an exported file imports back unchanged. */
export function csvUnguard(cell: string): string {
  return GUARDED.test(cell) ? cell.slice(1) : cell
}

/** A header row and data rows as one text, every cell through `csvCell`, no final line feed. */
export function csvText(header: readonly string[], rows: readonly (readonly unknown[])[]): string {
  return [header, ...rows].map((row) => row.map(csvCell).join(',')).join('\n')
}

/** "<kind>-<YYYY-MM-DD>.csv" with today's UTC date, the exports' file-name form. */
export function csvFileName(kind: string, now: Date = new Date()): string {
  return `${kind}-${now.toISOString().slice(0, 10)}.csv`
}

/** Starts a download of `text` as `fileName` and releases the object address afterwards. */
export function downloadText(text: string, fileName: string, contentType = 'text/csv;charset=utf-8'): void {
  const url = URL.createObjectURL(new Blob([text], { type: contentType }))
  try {
    const link = document.createElement('a')
    link.href = url
    link.download = fileName
    link.rel = 'noopener'
    document.body.appendChild(link)
    link.click()
    link.remove()
  } finally {
    // Revoked on the next task so the browser has taken the blob for the download first.
    setTimeout(() => URL.revokeObjectURL(url), 0)
  }
}
