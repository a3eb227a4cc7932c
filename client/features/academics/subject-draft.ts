/** The subject form's fields as typed, and the record they save as. */
import type { DataRecord } from '../../data/mirror-query'
import { normaliseCoefficient } from './subject-coverage'

export interface SubjectDraft {
  /** Absent for a new subject. */
  id?: string
  name: string
  code: string
  coefficient: string
}

export const NEW_SUBJECT: SubjectDraft = { name: '', code: '', coefficient: '1' }

export function subjectDraftOf(subject: DataRecord): SubjectDraft {
  return {
    id: String(subject.id),
    name: String(subject.name ?? ''),
    code: String(subject.code ?? ''),
    coefficient: String(subject.coefficient ?? 1),
  }
}

/** The values to save, or null when the form cannot be saved yet (no name, or no school to file it under). */
export function subjectValues(draft: SubjectDraft, schoolId: string | null | undefined) {
  const name = draft.name.trim()
  if (!schoolId || !name) return null
  return {
    school_id: schoolId,
    name,
    code: draft.code.trim() || null,
    coefficient: normaliseCoefficient(draft.coefficient),
  }
}
