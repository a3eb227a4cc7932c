// Every failure a screen shows is said in the system's own words: network-library, database and
// constraint texts never reach the user.
import { i18n } from '../i18n/i18n'

// How the browsers' fetch reports a request that got no reply, alone or as the backend client's
// message ("TypeError: Load failed") once it has wrapped it.
const NO_REPLY =
  /failed to fetch|networkerror|network request failed|load failed|fetch failed|econnrefused|err_connection|err_internet_disconnected/i
// The backend's guess limit on codes (invites, verification, lead forms), said again in the interface language.
const RATE_LIMITED = /^too many attempts\b/i
const DUPLICATE = /duplicate key value|unique constraint/i
const IN_USE = /update or delete on table .* violates foreign key/i
const MISSING_REFERENCE = /foreign key constraint|is not present in table/i
const NOT_ALLOWED = /row-level security|permission denied|jwt/i
/** Texts that only a database, the REST layer or a JavaScript engine writes. */
const MACHINE_TEXT =
  /violates|constraint|relation "|column "|syntax error|invalid input syntax|null value in column|pgrst|sqlite|typeerror|referenceerror|syntaxerror|undefined is not|cannot read propert|is not a function|unexpected token|json/i

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message
  if (typeof error === 'object' && error !== null && 'message' in error && typeof error.message === 'string')
    return error.message
  return ''
}

/** The catalogue key for a failure whose own text must not be shown, or null when its text can be. */
export function errorTextKey(error: unknown): string | null {
  const message = messageOf(error)
  if (isUnreachableError(error) || NO_REPLY.test(message)) return 'common.errors.unreachable'
  if (RATE_LIMITED.test(message)) return 'common.errors.tooManyAttempts'
  if (DUPLICATE.test(message)) return 'common.errors.duplicate'
  if (IN_USE.test(message)) return 'common.errors.inUse'
  if (MISSING_REFERENCE.test(message)) return 'common.errors.missingReference'
  if (NOT_ALLOWED.test(message)) return 'common.errors.notAllowed'
  if (!message.trim() || MACHINE_TEXT.test(message)) return 'common.errors.generic'
  return null
}

/**
 * The text a failure shows, in the interface language: "Cannot reach the server" for a request
 * that got no reply, a plain sentence for a guess limit, a duplicate, a missing record or a refusal, the
 * fallback (else a generic sentence) for any other database or program text, and otherwise the
 * message itself (the system's own refusals are written for users).
 */
export function errorText(error: unknown, fallback?: string): string {
  const key = errorTextKey(error)
  if (key === null) return messageOf(error)
  if (key === 'common.errors.generic' && fallback !== undefined) return fallback
  return i18n.t(key)
}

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
  if (NO_REPLY.test(messageOf(error))) return true
  return cause !== undefined && cause !== error && isUnreachableError(cause)
}
