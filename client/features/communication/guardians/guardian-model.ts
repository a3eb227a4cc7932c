import type { DataRecord } from '../../../data/store/mirror-query'

export interface GuardianFormValues {
  full_name: string
  email: string
  phone: string
}

/** E-mail and phone that are present, or null when neither is. */
export function contactLine(guardian: { email?: unknown; phone?: unknown }): string | null {
  const parts = [guardian.email, guardian.phone].filter(
    (part): part is string => typeof part === 'string' && part !== '',
  )
  return parts.length > 0 ? parts.join(' · ') : null
}

export function guardianValues(form: GuardianFormValues, schoolId: string | null | undefined): DataRecord | null {
  const fullName = form.full_name.trim()
  if (!schoolId || !fullName) return null
  return { school_id: schoolId, full_name: fullName, email: form.email || null, phone: form.phone || null }
}
