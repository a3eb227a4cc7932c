// What the sign-in page asks of the authentication service and the registration operation.
import { isAuthRetryableFetchError } from '@supabase/supabase-js'
import { backendClient } from '../core/backend/backend-client'
import { storedSessionUser } from '../core/backend/stored-session'
import { linkOrigin } from '../core/links/public-origin'
import { needsWebAppMessage } from '../core/server/operation-fetch'
import { registerSchool } from '../core/server/operations'
import { isDesktop } from '../data/store/desktop'

/** Something, an at sign, something, a full stop, something; no white space or second at sign. */
const RESET_EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/

export function isResetEmail(text: string): boolean {
  return RESET_EMAIL.test(text)
}

export interface Registration {
  email: string
  password: string
  fullName: string
  schoolName: string
}

/** Longest school or person name, in characters; the backend keeps the same rule. */
export const MAX_NAME_LENGTH = 200

/** The registration fields whose names break the rule: trimmed, 1 to 200 characters. */
export function registrationNameErrors(form: Pick<Registration, 'fullName' | 'schoolName'>): {
  schoolName: boolean
  fullName: boolean
} {
  const broken = (text: string) => {
    const length = [...text.trim()].length
    return length === 0 || length > MAX_NAME_LENGTH
  }
  return { schoolName: broken(form.schoolName), fullName: broken(form.fullName) }
}

/** "confirm": the address must be confirmed before anyone signs in; "registered": the school exists. */
export type RegistrationOutcome = 'confirm' | 'registered'

export async function registerNewSchool(form: Registration): Promise<RegistrationOutcome> {
  // The registration operation lives on the web deployment; inside the shell it cannot run, and
  // signing up first would leave an account without a school.
  if (isDesktop()) throw new Error(needsWebAppMessage())
  const { data, error } = await backendClient.auth.signUp({
    email: form.email,
    password: form.password,
    options: {
      data: { full_name: form.fullName, school_name: form.schoolName },
      emailRedirectTo: linkOrigin(),
    },
  })
  if (error) throw error
  if (!data.session) return 'confirm'
  await registerSchool({ data: { schoolName: form.schoolName, fullName: form.fullName, role: 'admin' } })
  return 'registered'
}

/** A sign-in that got no answer from the authentication service: there is no connection to it. */
export class NoConnectionError extends Error {
  constructor(cause: unknown) {
    super('The authentication service cannot be reached', { cause })
    this.name = 'NoConnectionError'
  }
}

export async function signIn(email: string, password: string): Promise<void> {
  const { error } = await backendClient.auth.signInWithPassword({ email, password })
  if (error && isAuthRetryableFetchError(error)) throw new NoConnectionError(error)
  if (error) throw error
}

export async function requestPasswordReset(email: string): Promise<void> {
  const { error } = await backendClient.auth.resetPasswordForEmail(email, {
    redirectTo: `${linkOrigin()}/reset-password`,
  })
  if (error) throw error
}

/**
 * Whether the visitor is signed in already. The desktop opens with its stored session, even when
 * the service cannot answer (the sync checks it once the backend is back); browsers ask the service.
 */
export async function hasConfirmedUser(): Promise<boolean> {
  if (isDesktop() && storedSessionUser()) return true
  const { data } = await backendClient.auth.getUser()
  return !!data.user
}
