// What the two lead forms send and how their state moves; no rendering here.
import { errorText, isUnreachableError } from '../../core/error-text'
import type { LeadSubmission } from '../../core/server/operations'

/** Something, an at sign, something, a full stop, something: the whole trimmed text, no blanks. */
const LEAD_EMAIL = /^\S+@\S+\.\S+$/

export function isLeadEmail(text: string): boolean {
  return LEAD_EMAIL.test(text.trim())
}

export const LEAD_LIMITS = { name: 120, email: 255, school: 160, phone: 40 } as const

export interface DemoFields {
  name: string
  email: string
  school: string
  phone: string
  company: string
}

export interface NewsletterFields {
  email: string
  company: string
}

/** Where the form is shown and in which language, as the page knows them. */
export interface LeadContext {
  sourcePath: string | null
  resolvedLanguage: string | undefined
}

const blankAsNull = (text: string): string | null => (text.trim() === '' ? null : text.trim())

/** The page's path name, or null outside a browser window. */
export function currentPath(): string | null {
  return typeof window === 'undefined' ? null : window.location.pathname
}

/** The demo request, or null when the name is blank or the e-mail breaks the rule. */
export function demoSubmission(fields: DemoFields, context: LeadContext): LeadSubmission | null {
  if (fields.name.trim() === '' || !isLeadEmail(fields.email)) return null
  return {
    kind: 'demo',
    email: fields.email.trim(),
    fullName: fields.name.trim(),
    schoolName: blankAsNull(fields.school),
    phone: blankAsNull(fields.phone),
    sourcePath: context.sourcePath,
    locale: context.resolvedLanguage ?? 'en',
    company: fields.company,
  }
}

/** The newsletter sign-up (no name, school or phone keys at all), or null for a bad e-mail. */
export function newsletterSubmission(fields: NewsletterFields, context: LeadContext): LeadSubmission | null {
  if (!isLeadEmail(fields.email)) return null
  return {
    kind: 'newsletter',
    email: fields.email.trim(),
    sourcePath: context.sourcePath,
    locale: context.resolvedLanguage ?? 'en',
    company: fields.company,
  }
}

/** Only an object whose `ok` is the boolean true counts as accepted (a raw document does not). */
export function isAccepted(reply: unknown): boolean {
  return typeof reply === 'object' && reply !== null && (reply as { ok?: unknown }).ok === true
}

/**
 * The text of a failed call: a message the backend or the shell gave for the visitor (too many
 * attempts, needs the web app) is shown in the interface language; a lost connection, a database
 * text or anything else gets the form's own text.
 */
export function failureText(error: unknown, fallback: string): string {
  if (!(error instanceof Error) || error instanceof TypeError || isUnreachableError(error)) return fallback
  if (error.message.trim() === '') return fallback
  return errorText(error, fallback)
}

export type LeadFormState =
  { status: 'idle' } | { status: 'saving' } | { status: 'done' } | { status: 'error'; message: string | null }

export type LeadFormEvent =
  | { type: 'submit' }
  | { type: 'invalid' }
  | { type: 'accepted' }
  | { type: 'refused'; message: string | null }
  | { type: 'edit' }
  | { type: 'reset' }

/** `message` null means the form's own error line. */
export function leadFormReducer(state: LeadFormState, event: LeadFormEvent): LeadFormState {
  // Only a form that stays in use after a success (the contact form) goes back to empty.
  if (event.type === 'reset') return state.status === 'saving' ? state : { status: 'idle' }
  if (state.status === 'done') return state
  switch (event.type) {
    case 'submit':
      return state.status === 'saving' ? state : { status: 'saving' }
    case 'invalid':
      return state.status === 'saving' ? state : { status: 'error', message: null }
    case 'accepted':
      return state.status === 'saving' ? { status: 'done' } : state
    case 'refused':
      return state.status === 'saving' ? { status: 'error', message: event.message } : state
    case 'edit':
      return state.status === 'error' ? { status: 'idle' } : state
  }
}
