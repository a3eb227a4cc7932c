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

// How the browsers' fetch reports a request that got no reply, alone or as the backend client's
// message ("TypeError: Load failed") once it has wrapped it.
const NO_REPLY = /\b(Failed to fetch|Load failed|NetworkError when attempting to fetch resource|fetch failed)\b/i

/**
 * True for a failure that got no reply from the server (offline, server down), as opposed to a
 * refusal: those pages say that they need a connection instead of showing the message.
 */
export function isUnreachableError(error: unknown): boolean {
  if (typeof error !== 'object' || error === null) return false
  const { status, name, noReply, cause } = error as {
    status?: unknown
    name?: unknown
    noReply?: unknown
    cause?: unknown
  }
  if (name === 'AuthRetryableFetchError' || name === 'FunctionsFetchError') return true
  // The backend client reports a request without a reply as status 0.
  if (status === 0 || noReply === true) return true
  if (NO_REPLY.test(errorText(error, ''))) return true
  return cause !== undefined && cause !== error && isUnreachableError(cause)
}
