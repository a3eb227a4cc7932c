// Billing one fee item: a charge of the item's term for every target student, once.
import { backendClient, type BackendClient } from '../../core/backend/backend-client'
import { isDesktop } from '../../data/store/desktop'
import { localQuery } from '../../data/store/local-store'
import type { Insert, Row } from '../../data/schema/database'
import { enqueueWrite } from '../../data/sync/outbox'
import { amountOf, chargeAmountProblem } from './fee-math'
import type { StoredAmount } from './fee-math'

/** What billing reads of a fee item. */
export type BillableItem = Pick<Row<'fee_items'>, 'id' | 'name'> &
  Partial<Pick<Row<'fee_items'>, 'class_id' | 'term_id'>> & { amount?: StoredAmount }

export type BillingOutcome =
  | { kind: 'busy' }
  | { kind: 'no-term' }
  | { kind: 'unbillable-amount' }
  | { kind: 'no-targets' }
  | { kind: 'billed'; created: number; already: number }

/** The item's own term, else the term current now; null means billing must not run. */
export function billingTerm(item: BillableItem, currentTermId: string | null | undefined): string | null {
  const termId = item.term_id ?? currentTermId
  return termId || null
}

export function distinctIds(ids: readonly (string | null | undefined)[]): string[] {
  return [...new Set(ids.filter((id): id is string => id !== null && id !== undefined && id !== ''))]
}

export function chargeFor(
  item: BillableItem,
  schoolId: string,
  studentId: string,
  termId: string,
): Insert<'student_fees'> {
  return {
    school_id: schoolId,
    student_id: studentId,
    fee_item_id: item.id,
    term_id: termId,
    description: item.name,
    amount_due: amountOf(item.amount),
  }
}

async function remoteRows<T>(request: PromiseLike<{ data: T[] | null; error: { message: string } | null }>) {
  const { data, error } = await request
  if (error) throw new Error(error.message)
  return data ?? []
}

/** A class item bills every student enrolled in the class, whatever their status; an every-class item bills active students. */
async function targetIds(item: BillableItem): Promise<string[]> {
  if (item.class_id) {
    const classId = item.class_id
    const enrolments = isDesktop()
      ? await localQuery<Row<'enrollments'>>('enrollments', { eq: { class_id: classId } })
      : await remoteRows(backendClient.from('enrollments').select('student_id').eq('class_id', classId))
    return distinctIds(enrolments.map((row) => row.student_id))
  }
  const students = isDesktop()
    ? await localQuery<Row<'students'>>('students', { eq: { status: 'active' } })
    : await remoteRows(backendClient.from('students').select('id').eq('status', 'active'))
  return distinctIds(students.map((row) => row.id))
}

/** Mirror road: skip students already charged for the item in the term; each append is seen by the next check. */
export async function billLocal(charges: readonly Insert<'student_fees'>[]): Promise<number> {
  let created = 0
  for (const charge of charges) {
    const [existing] = await localQuery('student_fees', {
      eq: {
        student_id: charge.student_id,
        fee_item_id: charge.fee_item_id,
        term_id: charge.term_id,
      },
    })
    if (existing) continue
    const id = crypto.randomUUID()
    await enqueueWrite('student_fees', 'insert', id, { id, ...charge }, null)
    created += 1
  }
  return created
}

// The backend takes at most 1,000 records per write: a whole school's charges go in slices.
export const BILLING_SLICE = 500

/**
 * Backend road: upserts that leave existing charges as they are, a slice at a time; only new rows
 * come back. A run stopped midway keeps its slices, and the next run bills only the rest.
 */
export async function billRemote(
  charges: readonly Insert<'student_fees'>[],
  client: BackendClient = backendClient,
): Promise<number> {
  let created = 0
  for (let start = 0; start < charges.length; start += BILLING_SLICE) {
    const rows = await remoteRows(
      client
        .from('student_fees')
        .upsert(charges.slice(start, start + BILLING_SLICE), {
          onConflict: 'student_id,fee_item_id,term_id',
          ignoreDuplicates: true,
        })
        .select('id'),
    )
    created += rows.length
  }
  return created
}

// Items whose billing runs in this window: a second click or card cannot start another run.
const inFlight = new Set<string>()

export async function billFeeItem(
  item: BillableItem,
  schoolId: string,
  currentTermId: string | null | undefined,
): Promise<BillingOutcome> {
  const itemId = item.id
  if (inFlight.has(itemId)) return { kind: 'busy' }
  inFlight.add(itemId)
  try {
    const termId = billingTerm(item, currentTermId)
    if (!termId) return { kind: 'no-term' }
    // The backend refuses a charge of 0, below 0 or with a fraction: none is queued that would never be stored.
    if (chargeAmountProblem(amountOf(item.amount))) return { kind: 'unbillable-amount' }
    const targets = await targetIds(item)
    if (targets.length === 0) return { kind: 'no-targets' }
    const charges = targets.map((studentId) => chargeFor(item, schoolId, studentId, termId))
    const created = isDesktop() ? await billLocal(charges) : await billRemote(charges)
    return { kind: 'billed', created, already: targets.length - created }
  } finally {
    inFlight.delete(itemId)
  }
}
