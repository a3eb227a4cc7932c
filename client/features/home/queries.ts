// The home screens' reads, each defined once for both roads (see defineQuery).
import { defineAggregate } from '../../data/queries/define-aggregate.ts'
import { defineQuery } from '../../data/queries/define-query.ts'

export const invoiceTotals = defineQuery('invoices', { columns: ['total'] })
export const chargeAmounts = defineQuery('student_fees', { columns: ['amount_due', 'discount_amount'] })
export const paymentLedgers = defineQuery('payments', { columns: ['amount', 'invoice_id', 'term_id'] })
/** A day's attendance records by status (filtered by `date`), counted where the rows are. */
export const attendanceStatusCounts = defineAggregate('attendance', {
  groupBy: ['status'],
  measures: { count: { count: true } },
})
export const latestAnnouncements = defineQuery('announcements', {
  columns: ['title', 'body', 'published_at'],
  order: { column: 'published_at', ascending: false },
})
