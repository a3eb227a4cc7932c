/**
 * A delete the rules refuse because records of value hang on the record (marks, report remarks,
 * attendance, charges, payments). The backend sends the counts in its error's `details`; the
 * desktop mirror finds the same counts before it queues the delete. Both are worded here, in the
 * interface language.
 */
import { i18n } from '../../i18n/i18n'

export const HELD_KINDS = ['marks', 'report_remarks', 'attendance', 'student_fees', 'payments'] as const
export type HeldKind = (typeof HELD_KINDS)[number]

export const GUARDED_TABLES = [
  'academic_years',
  'terms',
  'classes',
  'subjects',
  'class_subjects',
  'assessment_types',
  'fee_items',
  'invoices',
  'students',
] as const
export type GuardedTable = (typeof GUARDED_TABLES)[number]

export interface DeleteRefusal {
  table: GuardedTable
  /** `has_payments`: a student's payments stay in the accounts; `in_use`: move or delete them first. */
  reason: 'in_use' | 'has_payments'
  counts: Partial<Record<HeldKind, number>>
}

const isGuarded = (table: unknown): table is GuardedTable =>
  typeof table === 'string' && (GUARDED_TABLES as readonly string[]).includes(table)

/** The refusal a backend error carries, or null for any other failure. */
export function refusalFromBackend(
  error: { code?: unknown; details?: unknown } | null | undefined,
): DeleteRefusal | null {
  if (error?.code !== '23503' || typeof error.details !== 'string') return null
  let parsed: unknown
  try {
    parsed = JSON.parse(error.details)
  } catch {
    return null
  }
  if (typeof parsed !== 'object' || parsed === null) return null
  const { table, reason, counts } = parsed as Record<string, unknown>
  if (!isGuarded(table) || (reason !== 'in_use' && reason !== 'has_payments')) return null
  if (typeof counts !== 'object' || counts === null) return null
  const kept: Partial<Record<HeldKind, number>> = {}
  for (const kind of HELD_KINDS) {
    const n = (counts as Record<string, unknown>)[kind]
    if (typeof n === 'number' && n > 0) kept[kind] = n
  }
  return Object.keys(kept).length > 0 ? { table, reason, counts: kept } : null
}

/** "This term has 480 marks and 20 report remarks. …" in the interface language. */
export function refusalText(refusal: DeleteRefusal): string {
  const t = i18n.t.bind(i18n)
  const parts = HELD_KINDS.filter((kind) => refusal.counts[kind]).map((kind) =>
    t(`common.deleteRefused.count.${kind}`, { count: refusal.counts[kind] }),
  )
  const last = parts.pop() ?? ''
  const list = parts.length > 0 ? t('common.deleteRefused.listEnd', { rest: parts.join(', '), last }) : last
  const holds = t(`common.deleteRefused.holds.${refusal.table}`, { list })
  const next = t(
    refusal.reason === 'has_payments' ? 'common.deleteRefused.paymentsStay' : 'common.deleteRefused.moveFirst',
  )
  return `${holds} ${next}`
}

export class DeleteRefusedError extends Error {
  readonly refusal: DeleteRefusal
  constructor(refusal: DeleteRefusal) {
    super(refusalText(refusal))
    this.name = 'DeleteRefusedError'
    this.refusal = refusal
  }
}
