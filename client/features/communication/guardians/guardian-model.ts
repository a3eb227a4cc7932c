import type { Insert } from '../../../data/schema/database'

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

export function guardianValues(
  form: GuardianFormValues,
  schoolId: string | null | undefined,
): Insert<'guardians'> | null {
  const fullName = form.full_name.trim()
  if (!schoolId || !fullName) return null
  return { school_id: schoolId, full_name: fullName, email: form.email || null, phone: form.phone || null }
}

export interface GuardianLinkForm {
  student_id: string
  guardian_id: string
  relationship: string
}

export const EMPTY_LINK: GuardianLinkForm = { student_id: '', guardian_id: '', relationship: 'Parent' }

/** The link row to save, or null until a school, a student and a guardian are all known. */
export function linkValues(
  form: GuardianLinkForm,
  schoolId: string | null | undefined,
): Insert<'student_guardians'> | null {
  if (!schoolId || !form.student_id || !form.guardian_id) return null
  return { school_id: schoolId, ...form }
}

/** The named fields of an embedded row joined by spaces; empty when the row is missing. */
export function recordName(record: unknown, ...fields: string[]): string {
  if (!record || typeof record !== 'object') return ''
  // Any embedded row: only the named fields are read, whatever the kind.
  const row = record as Partial<Record<string, unknown>>
  return fields
    .map((field) => String(row[field] ?? ''))
    .join(' ')
    .trim()
}
