/**
 * The backend removes a deleted class's, subject's, academic year's or guardian's dependent rows itself; the desktop
 * mirror learns nothing of that from the pull, so the same removals are made locally.
 */
import { localDelete, localQuery, localUpsert } from '../../data/store/local-store'
import type { MirroredTable } from '../../data/store/mirror-schema'
import type { Row } from '../../data/schema/database'

async function removeWhere(table: MirroredTable, column: string, id: string): Promise<void> {
  for (const row of await localQuery<Pick<Row<MirroredTable>, 'id'>>(table, { eq: { [column]: id } }))
    await localDelete(table, row.id)
}

export async function removeClassDependents(classId: string): Promise<void> {
  for (const table of ['enrollments', 'class_subjects', 'timetable_slots', 'attendance'] as const) {
    await removeWhere(table, 'class_id', classId)
  }
}

/** Class subjects go with the subject; periods keep their place without it. */
export async function removeSubjectDependents(subjectId: string): Promise<void> {
  await removeWhere('class_subjects', 'subject_id', subjectId)
  for (const slot of await localQuery('timetable_slots', { eq: { subject_id: subjectId } })) {
    await localUpsert('timetable_slots', { ...slot, subject_id: null })
  }
}

export async function removeYearDependents(yearId: string): Promise<void> {
  await removeWhere('terms', 'academic_year_id', yearId)
}

/** A guardian's links to students go with the guardian. */
export async function removeGuardianDependents(guardianId: string): Promise<void> {
  await removeWhere('student_guardians', 'guardian_id', guardianId)
}
