// Reads of the two ledgers, on either road through the table hooks.
import { useMemo } from 'react'
import { useQuery } from '@tanstack/react-query'
import type { RowOf } from '../../data/queries/define-query'
import type { Row } from '../../data/schema/database'
import { readDefined, tableRoad, useAggregate, useDefinedQuery, useTableQuery } from '../../data/hooks/table-hooks'
import { useDefinedPages } from '../../data/hooks/list-pages'
import { sortByPaymentTime, sumPaid, totalNet } from './fee-math'
import type { OutstandingRow } from './fee-math'
import { invoicePaid, isInvoicePayment, receiptFigures } from './ledger-figures'
import { outstandingRows, readTermBalances } from './term-balances'
import { readFeeSums } from './fee-collection'
import type { ReceiptFigures } from './ledger-figures'
import { readStatus } from '../../ui/query-state'
import type { ReadStatus } from '../../ui/query-state'
import {
  chargesWithFeeItem,
  feeItemsWithClass,
  invoicesWithStudent,
  ledgerCharges,
  ledgerPayments,
  paidByInvoice,
  paymentsWithStudent,
  receiptPayment,
} from './queries'

/** Every term of the school, oldest first by creation. */
export function useTerms() {
  return useTableQuery('terms', { order: { column: 'created_at' } })
}

export function useFeeItems() {
  return useDefinedQuery(feeItemsWithClass)
}

export interface StudentLedger {
  fees: RowOf<typeof chargesWithFeeItem>[]
  payments: Row<'payments'>[]
  billed: number
  paid: number
  balance: number
  isLoading: boolean
}

/** One student's term ledger in one term; every total is 0 without a term. */
export function useStudentLedger(studentId: string, termId: string | null | undefined): StudentLedger {
  const enabled = Boolean(studentId && termId)
  const fees = useDefinedQuery(chargesWithFeeItem, { eq: { student_id: studentId, term_id: termId }, enabled })
  const payments = useTableQuery('payments', {
    eq: { student_id: studentId, term_id: termId },
    order: { column: 'paid_at' },
    enabled,
  })
  return useMemo(() => {
    const feeRows = enabled ? (fees.data ?? []) : []
    const paymentRows = enabled ? sortByPaymentTime(payments.data ?? []) : []
    const billed = totalNet(feeRows)
    const paid = sumPaid(paymentRows)
    return {
      fees: feeRows,
      payments: paymentRows,
      billed,
      paid,
      balance: billed - paid,
      isLoading: enabled && (fees.isLoading || payments.isLoading),
    }
  }, [enabled, fees.data, payments.data, fees.isLoading, payments.isLoading])
}

/** Per-student balances of a term, largest balance first, summed where the rows are. */
export function useOutstandingByTerm(termId: string | null | undefined): {
  rows: OutstandingRow[]
  isLoading: boolean
  read: ReadStatus
} {
  const enabled = Boolean(termId)
  const balances = useQuery({
    // Under the charges' kind, so a change of the term's charges refreshes it.
    queryKey: ['student_fees', 'term-balances', termId ?? null, tableRoad('student_fees')],
    queryFn: () => readTermBalances(String(termId)),
    enabled,
  })
  const rows = useMemo(() => (enabled ? outstandingRows(balances.data ?? []) : []), [enabled, balances.data])
  return { rows, isLoading: enabled && balances.isLoading, read: readStatus(balances) }
}

/** The school's two ledgers in four sums, for the dashboard's collection figures. */
export function useFeeSums() {
  // Under the payments' kind, so a payment recorded refreshes it.
  return useQuery({ queryKey: ['payments', 'fee-sums', tableRoad('payments')], queryFn: readFeeSums })
}

type ReceiptPayment = RowOf<typeof receiptPayment>

export interface ReceiptSummary extends ReceiptFigures {
  payment: ReceiptPayment
}

async function readPayment(paymentId: string): Promise<ReceiptPayment | null> {
  const [payment] = await readDefined(receiptPayment, { eq: { id: paymentId } })
  return payment ?? null
}

/** The payments of the receipt's own ledger: the same invoice, or the student's term payments. */
async function ledgerOf(
  payment: ReceiptPayment,
): Promise<{ billed: number; payments: RowOf<typeof ledgerPayments>[] }> {
  if (payment.invoice_id) {
    const payments = await readDefined(ledgerPayments, { eq: { invoice_id: payment.invoice_id } })
    return { billed: Number(payment.invoices?.total ?? 0) || 0, payments }
  }
  // Without a term, every term payment of the student (the filter drops out).
  const eq = { student_id: payment.student_id, term_id: payment.term_id }
  const [charges, payments] = await Promise.all([
    readDefined(ledgerCharges, { eq }),
    readDefined(ledgerPayments, { eq }),
  ])
  return { billed: totalNet(charges), payments: payments.filter((other) => !isInvoicePayment(other)) }
}

export async function fetchReceipt(paymentId: string): Promise<ReceiptSummary | null> {
  const payment = await readPayment(paymentId)
  if (!payment) return null
  const ledger = await ledgerOf(payment)
  return { payment, ...receiptFigures(payment, ledger.billed, ledger.payments) }
}

export function useReceipt(paymentId: string) {
  return useQuery({
    queryKey: ['receipt', paymentId],
    queryFn: () => fetchReceipt(paymentId),
    enabled: Boolean(paymentId),
  })
}

export function useInvoices() {
  return useDefinedQuery(invoicesWithStudent)
}

/** The school's payments, both ledgers, newest first, a page at a time. */
export function usePaymentPages(enabled: boolean) {
  return useDefinedPages(paymentsWithStudent, { enabled })
}

/** Every payment of the school, newest first, for the export (read when asked). */
export function readAllPayments() {
  return readDefined(paymentsWithStudent)
}

/** What the invoice ledger has been paid, per invoice and in all. */
export function useInvoicePaid() {
  const groups = useAggregate(paidByInvoice)
  const data = useMemo(() => (groups.data ? invoicePaid(groups.data) : undefined), [groups.data])
  return { ...groups, data }
}
