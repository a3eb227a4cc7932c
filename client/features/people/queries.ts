// The people screens' reads, each defined once for both roads (see defineQuery).
import { defineQuery } from '../../data/queries/define-query.ts'

/** The students list: the columns it shows, its search reads and its edit form fills, by surname. */
export const studentListEntries = defineQuery('students', {
  columns: [
    'id',
    'first_name',
    'last_name',
    'grade_level',
    'status',
    'email',
    'phone',
    'guardian_name',
    'guardian_phone',
  ],
  order: { column: 'last_name' },
})
/** Every student with what a record that looks like another shows beside it, by surname. */
export const duplicateCandidates = defineQuery('students', {
  columns: ['id', 'first_name', 'last_name', 'grade_level', 'email', 'phone', 'status', 'profile_id'],
  order: { column: 'last_name' },
})
