// Who the signed-in user can message, assembled from the rows each role reads.
import type { Row } from '../../../data/schema/database'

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

type Teacher = Pick<Row<'teachers'>, 'profile_id' | 'full_name' | 'subject'>

/** A parent's link: `students(enrollments(classes(name, teacher_id, teachers(profile_id, full_name, subject))))`. */
export interface ParentLink {
  students: { enrollments: { classes: (Pick<Row<'classes'>, 'name'> & { teachers: Teacher | null }) | null }[] } | null
}

/** A student's guardian links with each parent's name. */
export type GuardianLink = Pick<Row<'guardian_links'>, 'parent_profile_id'> & {
  profiles: Pick<Row<'profiles'>, 'full_name'> | null
}

/** A homeroom class: `enrollments(students(first_name, last_name, guardian_links(parent_profile_id, profiles(full_name))))`. */
export interface TeacherClass {
  enrollments: {
    students: (Pick<Row<'students'>, 'first_name' | 'last_name'> & { guardian_links: GuardianLink[] }) | null
  }[]
}

/**
 * A parent's contacts: the homeroom teachers of their children's classes, each once, in the
 * order met, then the school office. Rows have the shape of
 * `students(enrollments(classes(name, teacher_id, teachers(profile_id, full_name, subject))))`.
 */
export function parentContacts(links: readonly ParentLink[]): Contact[] {
  const contacts: Contact[] = []
  const seen = new Set<string>()
  for (const link of links) {
    for (const enrollment of link.students?.enrollments ?? []) {
      const klass = enrollment.classes
      const teacher = klass?.teachers
      const profileId = teacher?.profile_id
      if (!teacher || !profileId || seen.has(profileId)) continue
      seen.add(profileId)
      contacts.push({
        profileId,
        name: teacher.full_name,
        subtitle: [teacher.subject, klass.name].filter(Boolean).join(' · '),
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
export function teacherContacts(classes: readonly TeacherClass[]): Contact[] {
  const contacts: Contact[] = []
  const seen = new Set<string>()
  for (const klass of classes) {
    for (const enrollment of klass.enrollments) {
      const student = enrollment.students
      for (const link of student?.guardian_links ?? []) {
        const profileId = link.parent_profile_id
        const profile = link.profiles
        if (!profileId || !profile || seen.has(profileId)) continue
        seen.add(profileId)
        contacts.push({
          profileId,
          name: profile.full_name ?? '',
          subtitle: `Parent of ${student?.first_name ?? ''} ${student?.last_name ?? ''}`,
        })
      }
    }
  }
  return contacts
}

/** The parents of the school's office threads: the recipient of each row, or its sender when it has none. */
export function officeParentIds(rows: readonly Pick<Row<'messages'>, 'sender_id' | 'recipient_id'>[]): string[] {
  const ids = new Set<string>()
  for (const row of rows) {
    const id = row.recipient_id || row.sender_id
    if (id) ids.add(id)
  }
  return [...ids]
}

export function adminContacts(profiles: readonly Pick<Row<'profiles'>, 'id' | 'full_name'>[]): Contact[] {
  return profiles
    .filter((profile) => profile.id)
    .map((profile) => ({
      profileId: profile.id,
      name: profile.full_name || 'Parent',
      subtitle: 'Parent',
    }))
}

/** Number of rows per sender, for the given contact ids only; contacts without any get no entry. */
export function countBySender(
  rows: readonly Pick<Row<'messages'>, 'sender_id'>[],
  contactIds: readonly string[],
): Record<string, number> {
  const wanted = new Set(contactIds)
  const counts: Record<string, number> = {}
  for (const row of rows) {
    const sender = row.sender_id
    if (wanted.has(sender)) counts[sender] = (counts[sender] ?? 0) + 1
  }
  return counts
}
