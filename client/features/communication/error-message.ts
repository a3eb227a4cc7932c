/** The message a toast shows for a failed backend call. */
export function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error)
}
