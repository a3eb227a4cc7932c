// What other pages mount: the student profile, the parent home and the settings page.
export { FeeStructureCard } from './fee-structure-card'
export { StudentChargesCard } from './student-charges-card'
export { ParentFeeSummary } from './parent-fee-summary'
export { StudentPaymentsCard } from './student-payments-card'
export { useOutstandingByTerm, useStudentLedger } from './finance-queries'
export type { StudentLedger } from './finance-queries'
export {
  netFee,
  totalNet,
  sumPaid,
  paymentTime,
  sortByPaymentTime,
  PAYMENT_METHODS,
  PAYMENT_METHOD_LABELS,
} from './fee-math'
export type { OutstandingRow } from './fee-math'
