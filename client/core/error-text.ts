/**
 * The text a failure shows: an Error's message or a backend error object's `message`, else the
 * fallback (the failure itself as text when none is given).
 */
export function errorText(error: unknown, fallback?: string): string {
  if (error instanceof Error && error.message) return error.message
  if (typeof error === 'object' && error !== null && 'message' in error) {
    const { message } = error
    if (typeof message === 'string' && message) return message
  }
  return fallback ?? String(error ?? '')
}
