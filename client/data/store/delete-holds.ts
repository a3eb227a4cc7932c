/**
 * The desktop mirror's side of the delete rule: counts, from the mirror, the records of value a
 * delete would take with it, by the same rules the backend applies, so a refused delete is never
 * queued. The backend still checks at push, for records it holds that the mirror does not.
 */
import type { DeleteRefusal, GuardedTable, HeldKind } from './delete-refusal'
import { localQueryIn } from './local-store'
import type { MirroredTable } from './mirror-schema'

async function idsWhere(table: MirroredTable, column: string, values: Iterable<string>): Promise<Set<string>> {
  const rows = await localQueryIn(table, column, [...values])
  return new Set(rows.map((row) => String(row.id)))
}

const union = (...sets: Set<string>[]) => new Set(sets.flatMap((set) => [...set]))

async function marksOfClassSubjects(classSubjects: Set<string>): Promise<Set<string>> {
  return idsWhere('marks', 'assessment_id', await idsWhere('assessments', 'class_subject_id', classSubjects))
}

type Count = (id: string) => Promise<Set<string>>

// In the order the backend names them.
const HOLDS: Record<GuardedTable, Array<[HeldKind, Count]>> = {
  academic_years: [
    ['marks', async (id) => idsWhere('marks', 'term_id', await idsWhere('terms', 'academic_year_id', [id]))],
    [
      'report_remarks',
      async (id) => idsWhere('report_remarks', 'term_id', await idsWhere('terms', 'academic_year_id', [id])),
    ],
  ],
  terms: [
    ['marks', (id) => idsWhere('marks', 'term_id', [id])],
    ['report_remarks', (id) => idsWhere('report_remarks', 'term_id', [id])],
  ],
  classes: [
    [
      'marks',
      async (id) =>
        union(
          await idsWhere('marks', 'class_id', [id]),
          await marksOfClassSubjects(await idsWhere('class_subjects', 'class_id', [id])),
        ),
    ],
    ['attendance', (id) => idsWhere('attendance', 'class_id', [id])],
    [
      'student_fees',
      async (id) => idsWhere('student_fees', 'fee_item_id', await idsWhere('fee_items', 'class_id', [id])),
    ],
  ],
  subjects: [
    [
      'marks',
      async (id) =>
        union(
          await idsWhere('marks', 'subject_id', [id]),
          await marksOfClassSubjects(await idsWhere('class_subjects', 'subject_id', [id])),
        ),
    ],
  ],
  class_subjects: [['marks', (id) => marksOfClassSubjects(new Set([id]))]],
  assessment_types: [['marks', (id) => idsWhere('marks', 'assessment_type_id', [id])]],
  fee_items: [['student_fees', (id) => idsWhere('student_fees', 'fee_item_id', [id])]],
  invoices: [['payments', (id) => idsWhere('payments', 'invoice_id', [id])]],
  students: [
    [
      'payments',
      async (id) =>
        union(
          await idsWhere('payments', 'student_id', [id]),
          await idsWhere('payments', 'invoice_id', await idsWhere('invoices', 'student_id', [id])),
        ),
    ],
  ],
}

/** Why deleting the mirror's record `id` of `table` would take records of value with it, if it would. */
export async function mirrorDeleteRefusal(table: string, id: string): Promise<DeleteRefusal | null> {
  if (!(table in HOLDS)) return null
  const guarded = table as GuardedTable
  const counts: DeleteRefusal['counts'] = {}
  for (const [kind, count] of HOLDS[guarded]) {
    const n = (await count(id)).size
    if (n > 0) counts[kind] = n
  }
  if (Object.keys(counts).length === 0) return null
  return { table: guarded, reason: guarded === 'students' ? 'has_payments' : 'in_use', counts }
}
