export type ConsentChoice = 'all' | 'essential'

export const CONSENT_COOKIE = 'talvo_consent'
const CONSENT_LIFETIME_SECONDS = 31_536_000

// The cookie's own name only (at the start or after "; "), with exactly one of the two
// choices as its whole value: any other value counts as no choice.
const CONSENT_PATTERN = new RegExp(`(?:^|;\\s*)${CONSENT_COOKIE}=(all|essential)(?:;|$)`)

/** The choice held in a cookie string, or null when the visitor has not chosen. */
export function parseConsent(cookies: string): ConsentChoice | null {
  const match = CONSENT_PATTERN.exec(cookies)
  return match ? (match[1] as ConsentChoice) : null
}

/** The visitor's stored choice; null outside a document or before any choice. */
export function readConsent(): ConsentChoice | null {
  if (typeof document === 'undefined') return null
  return parseConsent(document.cookie)
}

/** The cookie that remembers the choice for a year, on every path of the site. */
export function consentCookie(choice: ConsentChoice): string {
  return `${CONSENT_COOKIE}=${choice};path=/;max-age=${CONSENT_LIFETIME_SECONDS};samesite=lax`
}

export function writeConsent(choice: ConsentChoice): void {
  if (typeof document === 'undefined') return
  document.cookie = consentCookie(choice)
}
