// The finance screens' reads, each defined once for both roads (see defineQuery).
import { defineAggregate } from '../../data/queries/define-aggregate.ts'
import { defineQuery } from '../../data/queries/define-query.ts'

const STUDENT_NAMES = ['first_name', 'last_name'] as const

export const feeItemsWithClass = defineQuery('fee_items', {
  embeds: { classes: { table: 'classes', one: 'class_id', columns: ['name'] } },
  order: { column: 'created_at' },
})

export const chargesWithFeeItem = defineQuery('student_fees', {
  embeds: { fee_items: { table: 'fee_items', one: 'fee_item_id', columns: ['name', 'category'] } },
  order: { column: 'created_at' },
})

/** A payment with what its receipt prints: the student, the term and the invoice. */
export const receiptPayment = defineQuery('payments', {
  embeds: {
    students: { table: 'students', one: 'student_id', columns: [...STUDENT_NAMES, 'grade_level'] },
    terms: { table: 'terms', one: 'term_id', columns: ['name'] },
    invoices: { table: 'invoices', one: 'invoice_id', columns: ['reference', 'total'] },
  },
})

/** What a receipt's ledger needs of the other payments and of the charges. */
export const ledgerPayments = defineQuery('payments', { columns: ['amount', 'paid_at', 'created_at', 'invoice_id'] })
export const ledgerCharges = defineQuery('student_fees', { columns: ['amount_due', 'discount_amount'] })

export const invoicesWithStudent = defineQuery('invoices', {
  embeds: { students: { table: 'students', one: 'student_id', columns: ['id', ...STUDENT_NAMES] } },
  order: { column: 'issued_at', ascending: false },
})

/** The school's payments, both ledgers, newest first (read a page at a time, or whole for the export). */
export const paymentsWithStudent = defineQuery('payments', {
  embeds: { students: { table: 'students', one: 'student_id', columns: STUDENT_NAMES } },
  order: { column: 'paid_at', ascending: false },
})

/** What has been paid on each invoice, summed where the payments are kept (term payments under none). */
export const paidByInvoice = defineAggregate('payments', {
  groupBy: ['invoice_id'],
  measures: { paid: { sum: 'amount' }, count: { count: true } },
})
