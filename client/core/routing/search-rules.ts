// Rules that turn the router's parsed query string into a route's search values.
// Invalid values never fail a route: they fall back as each rule says.
import type { SearchSchemaInput } from '@tanstack/react-router'

export type AuthMode = 'signin' | 'signup'

export interface AuthSearch {
  mode: AuthMode
}

export interface InviteSearch {
  invite?: string
}

export interface TermSearch {
  term?: string
}

// The parameter types keep every search value optional for links and redirects.
type RawSearch<K extends string> = { [P in K]?: unknown } & SearchSchemaInput

/** `/auth`: the form to show; anything but "signup" is the sign-in form. */
export function validateAuthSearch(search: RawSearch<'mode'>): AuthSearch {
  return { mode: search.mode === 'signup' ? 'signup' : 'signin' }
}

/** The sign-up pages: an invite code that arrived as text; numbers and booleans are dropped. */
export function validateInviteSearch(search: RawSearch<'invite'>): InviteSearch {
  return typeof search.invite === 'string' ? { invite: search.invite } : {}
}

/** The report card: the chosen term, when it arrived as text. */
export function validateTermSearch(search: RawSearch<'term'>): TermSearch {
  return typeof search.term === 'string' ? { term: search.term } : {}
}
