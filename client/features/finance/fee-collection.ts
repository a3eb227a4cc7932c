// The fee ledgers summed where the rows are: the backend's procedures on the browser road, the same
// SQL over the mirror in the desktop shell. The dashboard's collection figures and the students
// page's balances come from these.
import { untypedBackend } from '../../core/backend/backend-client'
import { localSelect } from '../../data/store/local-store'
import { fieldExpression as f } from '../../data/store/mirror-query'
import { tableRoad } from '../../data/hooks/table-hooks'
import type { FeeSums } from '../home/home-figures'
import type { StudentBalance } from '../people/students/student-insights'
import { amountOf } from './fee-math'

interface StoredSums {
  invoiced: unknown
  invoice_collected: unknown
  term_billed: unknown
  term_collected: unknown
}

const ON_INVOICE = `COALESCE(${f('invoice_id')}, '') <> ''`

// Each charge's net is at least 0, as each charge shows it.
const MIRROR_SUMS = `SELECT
  (SELECT COALESCE(SUM(${f('total')}), 0) FROM invoices) AS invoiced,
  (SELECT COALESCE(SUM(${f('amount')}), 0) FROM payments WHERE ${ON_INVOICE}) AS invoice_collected,
  (SELECT COALESCE(SUM(MAX(COALESCE(${f('amount_due')}, 0) - COALESCE(${f('discount_amount')}, 0), 0)), 0)
    FROM student_fees) AS term_billed,
  (SELECT COALESCE(SUM(${f('amount')}), 0) FROM payments
    WHERE NOT (${ON_INVOICE}) AND COALESCE(${f('term_id')}, '') <> '') AS term_collected`

function sumsOf(row: StoredSums | undefined): FeeSums {
  return {
    invoiced: amountOf(row?.invoiced),
    invoiceCollected: amountOf(row?.invoice_collected),
    termBilled: amountOf(row?.term_billed),
    termCollected: amountOf(row?.term_collected),
  }
}

/** The four sums from the mirror. */
export async function mirrorFeeSums(): Promise<FeeSums> {
  const [row] = await localSelect<StoredSums>(['invoices', 'payments', 'student_fees'], MIRROR_SUMS, [])
  return sumsOf(row)
}

/** The four sums on the road the ledgers' kinds take. */
export async function readFeeSums(): Promise<FeeSums> {
  if (tableRoad('payments') === 'local') return mirrorFeeSums()
  const { data, error } = await untypedBackend.rpc('fee_collection')
  if (error) throw new Error(error.message)
  return sumsOf((data ?? undefined) as StoredSums | undefined)
}

// Each student's charges (each net at least 0) and payments on no invoice, over every term.
const MIRROR_STUDENT_BALANCES = `SELECT student_id, SUM(billed) AS billed, SUM(paid) AS paid FROM (
  SELECT ${f('student_id')} AS student_id,
    MAX(COALESCE(${f('amount_due')}, 0) - COALESCE(${f('discount_amount')}, 0), 0) AS billed, 0 AS paid
  FROM student_fees
  UNION ALL
  SELECT ${f('student_id')}, 0, COALESCE(${f('amount')}, 0) FROM payments WHERE NOT (${ON_INVOICE})
) GROUP BY student_id ORDER BY student_id`

/** Each student's term-ledger sums from the mirror. */
export function mirrorStudentBalances(): Promise<StudentBalance[]> {
  return localSelect<StudentBalance>(['student_fees', 'payments'], MIRROR_STUDENT_BALANCES, [])
}

/** Each student's term-ledger sums on the road the ledgers' kinds take. */
export async function readStudentBalances(): Promise<StudentBalance[]> {
  if (tableRoad('payments') === 'local') return mirrorStudentBalances()
  const { data, error } = await untypedBackend.rpc('student_balances')
  if (error) throw new Error(error.message)
  return (data ?? []) as StudentBalance[]
}
