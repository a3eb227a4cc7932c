import type { ContactMessage } from '../../core/server/operations'
import { isLeadEmail, type LeadContext } from '../leads/lead-form'

export interface ContactFields {
  name: string
  school: string
  email: string
  phone: string
  message: string
}

export const EMPTY_CONTACT: ContactFields = { name: '', school: '', email: '', phone: '', message: '' }

export const CONTACT_LIMITS = { name: 120, school: 160, email: 255, phone: 40, message: 5000 } as const

const blankAsNull = (text: string): string | null => (text.trim() === '' ? null : text.trim())

/** The message to send, or null when the name or message is blank or the e-mail breaks the rule. */
export function contactSubmission(fields: ContactFields, context: LeadContext): ContactMessage | null {
  if (fields.name.trim() === '' || fields.message.trim() === '' || !isLeadEmail(fields.email)) return null
  return {
    name: fields.name.trim(),
    school: blankAsNull(fields.school),
    email: fields.email.trim(),
    phone: blankAsNull(fields.phone),
    message: fields.message.trim(),
    sourcePath: context.sourcePath,
    locale: context.resolvedLanguage ?? 'en',
  }
}
