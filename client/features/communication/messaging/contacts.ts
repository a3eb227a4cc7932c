// Who the signed-in user can message, assembled from the rows each role reads.
import type { DataRecord } from '../../../data/store/mirror-query'

export interface Contact {
  profileId: string
  name: string
  subtitle: string
}

export const SCHOOL_OFFICE_ID = '__school_admin__'

export const SCHOOL_OFFICE_CONTACT: Contact = {
  profileId: SCHOOL_OFFICE_ID,
  name: 'School Administration',
  subtitle: 'Message the school office',
}

type Row = DataRecord | null | undefined

function one(value: unknown): DataRecord | null {
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as DataRecord) : null
}

function many(value: unknown): DataRecord[] {
  return Array.isArray(value) ? (value.filter((item) => item && typeof item === 'object') as DataRecord[]) : []
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : ''
}

/**
 * A parent's contacts: the homeroom teachers of their children's classes, each once, in the
 * order met, then the school office. Rows have the shape of
 * `students(enrollments(classes(name, teacher_id, teachers(profile_id, full_name, subject))))`.
 */
export function parentContacts(links: readonly Row[]): Contact[] {
  const contacts: Contact[] = []
  const seen = new Set<string>()
  for (const link of links) {
    for (const enrollment of many(one(link?.students)?.enrollments)) {
      const klass = one(enrollment.classes)
      const teacher = one(klass?.teachers)
      const profileId = text(teacher?.profile_id)
      if (!profileId || seen.has(profileId)) continue
      seen.add(profileId)
      contacts.push({
        profileId,
        name: text(teacher?.full_name),
        subtitle: [text(teacher?.subject), text(klass?.name)].filter(Boolean).join(' · '),
      })
    }
  }
  contacts.push(SCHOOL_OFFICE_CONTACT)
  return contacts
}

/**
 * A teacher's contacts: the parents of the children in their homeroom classes, each once,
 * named after the first child met. Rows have the shape of
 * `name, enrollments(students(first_name, last_name, guardian_links(parent_profile_id, profiles(full_name))))`.
 */
export function teacherContacts(classes: readonly Row[]): Contact[] {
  const contacts: Contact[] = []
  const seen = new Set<string>()
  for (const klass of classes) {
    for (const enrollment of many(klass?.enrollments)) {
      const student = one(enrollment.students)
      for (const link of many(student?.guardian_links)) {
        const profileId = text(link.parent_profile_id)
        const profile = one(link.profiles)
        if (!profileId || !profile || seen.has(profileId)) continue
        seen.add(profileId)
        contacts.push({
          profileId,
          name: text(profile.full_name),
          subtitle: `Parent of ${text(student?.first_name)} ${text(student?.last_name)}`,
        })
      }
    }
  }
  return contacts
}

/** The parents of the school's office threads: the recipient of each row, or its sender when it has none. */
export function officeParentIds(rows: readonly Row[]): string[] {
  const ids = new Set<string>()
  for (const row of rows) {
    const id = text(row?.recipient_id) || text(row?.sender_id)
    if (id) ids.add(id)
  }
  return [...ids]
}

export function adminContacts(profiles: readonly Row[]): Contact[] {
  return profiles
    .filter((profile) => text(profile?.id))
    .map((profile) => ({
      profileId: text(profile?.id),
      name: text(profile?.full_name) || 'Parent',
      subtitle: 'Parent',
    }))
}

/** Number of rows per sender, for the given contact ids only; contacts without any get no entry. */
export function countBySender(rows: readonly Row[], contactIds: readonly string[]): Record<string, number> {
  const wanted = new Set(contactIds)
  const counts: Record<string, number> = {}
  for (const row of rows) {
    const sender = text(row?.sender_id)
    if (wanted.has(sender)) counts[sender] = (counts[sender] ?? 0) + 1
  }
  return counts
}
