// Each student's billed and paid amounts in a term, summed where the rows are: the backend's
// procedure on the browser road, the same SQL over the mirror in the desktop shell.
import { untypedBackend } from '../../core/backend/backend-client'
import { localSelect } from '../../data/store/local-store'
import { fieldExpression as f } from '../../data/store/mirror-query'
import { tableRoad } from '../../data/hooks/table-hooks'
import { amountOf, studentName } from './fee-math'
import type { OutstandingRow } from './fee-math'

/** One student's sums in a term, in the order of the student's first charge (by id). */
export interface TermBalance {
  student_id: string
  first_name: string | null
  last_name: string | null
  grade_level: string | null
  billed: number | string | null
  paid: number | string | null
}

// Each charge's net is at least 0 (a discount never reaches past its own charge); payments count
// only for students with a charge in the term.
const MIRROR_BALANCES = `
WITH charges AS (
  SELECT ${f('student_id')} AS student_id,
    SUM(MAX(COALESCE(${f('amount_due')}, 0) - COALESCE(${f('discount_amount')}, 0), 0)) AS billed,
    MIN(id) AS first_id
  FROM student_fees WHERE ${f('term_id')} = ? GROUP BY 1),
paid AS (
  SELECT ${f('student_id')} AS student_id, SUM(${f('amount')}) AS paid
  FROM payments WHERE ${f('term_id')} = ? AND ${f('student_id')} IN (SELECT student_id FROM charges) GROUP BY 1)
SELECT c.student_id AS student_id, json_extract(s.data, '$.first_name') AS first_name,
  json_extract(s.data, '$.last_name') AS last_name, json_extract(s.data, '$.grade_level') AS grade_level, c.billed AS billed, COALESCE(paid.paid, 0) AS paid
FROM charges c LEFT JOIN students s ON s.id = c.student_id LEFT JOIN paid ON paid.student_id = c.student_id
ORDER BY c.first_id`

/** The term's sums per student from the mirror. */
export function mirrorTermBalances(termId: string): Promise<TermBalance[]> {
  return localSelect<TermBalance>(['student_fees', 'payments', 'students'], MIRROR_BALANCES, [termId, termId])
}

/** The term's sums per student, on the road the ledger's kinds take. */
export async function readTermBalances(termId: string): Promise<TermBalance[]> {
  if (tableRoad('student_fees') === 'local') return mirrorTermBalances(termId)
  const { data, error } = await untypedBackend.rpc('term_balances', { _term_id: termId })
  if (error) throw new Error(error.message)
  return (data ?? []) as TermBalance[]
}

/** The page's rows: largest balance first, ties in first-charge order. */
export function outstandingRows(balances: readonly TermBalance[]): OutstandingRow[] {
  return balances
    .map((row) => {
      const billed = amountOf(row.billed)
      const paid = amountOf(row.paid)
      return {
        studentId: String(row.student_id),
        // A student the caller may not read comes without names.
        name: studentName({ first_name: row.first_name ?? undefined, last_name: row.last_name ?? undefined }),
        grade: row.grade_level ?? null,
        billed,
        paid,
        balance: billed - paid,
      }
    })
    .sort((a, b) => b.balance - a.balance)
}
