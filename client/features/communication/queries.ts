// The communication screens' reads, each defined once for both roads (see defineQuery).
import { defineQuery } from '../../data/queries/define-query.ts'

/** Announcements with their class's name, newest published first (a post written offline keeps its time). */
export const announcementsWithClass = defineQuery('announcements', {
  embeds: { classes: { table: 'classes', one: 'class_id', columns: ['name'] } },
  order: { column: 'published_at', ascending: false },
})

/** Guardian links with the student's and the guardian's names. */
export const guardianLinks = defineQuery('student_guardians', {
  embeds: {
    students: { table: 'students', one: 'student_id', columns: ['first_name', 'last_name'] },
    guardians: { table: 'guardians', one: 'guardian_id', columns: ['full_name'] },
  },
})

export const profileNames = defineQuery('profiles', { columns: ['id', 'full_name'] })
