// The rows the finance screens pass between their hooks and sections, as their reads return them.
import type { RowOf } from '../../data/queries/define-query'
import type { feeItemsWithClass, invoicesWithStudent, paymentsWithStudent } from './queries'

export type FeeItemRow = RowOf<typeof feeItemsWithClass>
export type InvoiceRow = RowOf<typeof invoicesWithStudent>
export type PaymentRow = RowOf<typeof paymentsWithStudent>
