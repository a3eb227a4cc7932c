/** The subject form's fields as typed, and the record they save as. */
import type { Insert, Row } from '../../data/schema/database'
import { normaliseCoefficient } from './subject-coverage'

export interface SubjectDraft {
  /** Absent for a new subject. */
  id?: string
  name: string
  code: string
  coefficient: string
}

export const NEW_SUBJECT: SubjectDraft = { name: '', code: '', coefficient: '1' }

export function subjectDraftOf(subject: Pick<Row<'subjects'>, 'id' | 'name' | 'code' | 'coefficient'>): SubjectDraft {
  return {
    id: subject.id,
    name: subject.name,
    code: subject.code ?? '',
    coefficient: String(subject.coefficient ?? 1),
  }
}

/** The values to save, or null when the form cannot be saved yet (no name, or no school to file it under). */
export function subjectValues(
  draft: SubjectDraft,
  schoolId: string | null | undefined,
): Pick<Insert<'subjects'>, 'school_id' | 'name' | 'code' | 'coefficient'> | null {
  const name = draft.name.trim()
  if (!schoolId || !name) return null
  return {
    school_id: schoolId,
    name,
    code: draft.code.trim() || null,
    coefficient: normaliseCoefficient(draft.coefficient),
  }
}
