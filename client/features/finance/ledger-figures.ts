// Figures, filters and exports of the outstanding-fees page, the finance page and the receipt.
import { csvText } from '../../data/values/csv'
import { wholePercent } from '../../data/values/rounding'
import type { Row } from '../../data/schema/database'
import { amountOf, paymentTime, studentName, sumPaid } from './fee-math'
import type { OutstandingRow, PaymentLike, StoredAmount, StudentEmbed } from './fee-math'

// ---- /fees: the current term's balances per student ----

export type BalanceFilter = 'outstanding' | 'paid' | 'all'

export function outstandingFigures(rows: readonly OutstandingRow[]) {
  const billed = rows.reduce((sum, row) => sum + row.billed, 0)
  const collected = rows.reduce((sum, row) => sum + row.paid, 0)
  const owed = rows.reduce((sum, row) => sum + Math.max(row.balance, 0), 0)
  const debtors = rows.filter((row) => row.balance > 0).length
  return { billed, collected, owed, debtors, settled: rows.length - debtors, pct: wholePercent(collected, billed) }
}

export function filterBalances(
  rows: readonly OutstandingRow[],
  filter: BalanceFilter,
  search: string,
): OutstandingRow[] {
  const needle = search.trim().toLowerCase()
  return rows.filter(
    (row) =>
      (filter === 'all' || (filter === 'outstanding' ? row.balance > 0 : row.balance <= 0)) &&
      (needle === '' || row.name.toLowerCase().includes(needle)),
  )
}

/** Which empty text the list shows: it follows the filter, not the search. */
export function balancesEmptyKey(totalRows: number, filter: BalanceFilter): string {
  if (totalRows === 0) return 'app.fees.empty.noneBilled'
  return filter === 'outstanding' ? 'app.fees.empty.allPaid' : 'app.fees.empty.noMatch'
}

export function balancesCsv(header: readonly string[], rows: readonly OutstandingRow[]): string {
  return csvText(
    header,
    rows.map((row) => [row.name, row.grade ?? '', row.billed, row.paid, row.balance]),
  )
}

// ---- /finance: the invoice ledger ----

export type InvoiceStatus = 'paid' | 'part-paid' | 'unpaid'

export interface InvoiceStanding {
  paid: number
  balance: number
  status: InvoiceStatus
}

/** A payment as the invoice ledger reads it. */
export type LedgerPayment = PaymentLike & Partial<Pick<Row<'payments'>, 'invoice_id'>>

/** An invoice as its standing, the figures and the filter read it. */
export type InvoiceLike = Pick<Row<'invoices'>, 'id'> &
  Partial<Pick<Row<'invoices'>, 'reference'>> & { total?: StoredAmount; students?: StudentEmbed | null }

/** Invoice-ledger payments only: term-ledger payments never count against an invoice. */
export function isInvoicePayment(payment: LedgerPayment): boolean {
  return payment.invoice_id !== null && payment.invoice_id !== undefined && payment.invoice_id !== ''
}

export function invoicePayments<P extends LedgerPayment>(payments: readonly P[]): P[] {
  return payments.filter(isInvoicePayment)
}

/** The school's payments summed per invoice where they are kept: one group per invoice id, term payments under none. */
export interface InvoicePaidGroup {
  invoice_id: string | null
  paid: StoredAmount
  count: number | string | null
}

/** What the invoice ledger has been paid: per invoice, in all, and in how many payments. */
export interface InvoicePaid {
  byInvoice: ReadonlyMap<string, number>
  collected: number
  count: number
}

export function invoicePaid(groups: readonly InvoicePaidGroup[]): InvoicePaid {
  const byInvoice = new Map<string, number>()
  let collected = 0
  let count = 0
  for (const group of groups) {
    if (!isInvoicePayment(group)) continue
    const paid = amountOf(group.paid)
    byInvoice.set(String(group.invoice_id), (byInvoice.get(String(group.invoice_id)) ?? 0) + paid)
    collected += paid
    count += amountOf(group.count)
  }
  return { byInvoice, collected, count }
}

export function invoiceStanding(invoice: InvoiceLike, paidSums: InvoicePaid): InvoiceStanding {
  const paid = paidSums.byInvoice.get(invoice.id) ?? 0
  const balance = amountOf(invoice.total) - paid
  const status: InvoiceStatus = balance <= 0 ? 'paid' : paid > 0 ? 'part-paid' : 'unpaid'
  return { paid, balance, status }
}

/** Billed, collected and outstanding over invoices and their own payments; the rate may pass 100 only by overpayment. */
export function financeFigures(invoices: readonly InvoiceLike[], paidSums: InvoicePaid) {
  const billed = invoices.reduce((sum, invoice) => sum + amountOf(invoice.total), 0)
  const collected = paidSums.collected
  const unpaid = invoices.filter((invoice) => invoiceStanding(invoice, paidSums).balance > 0).length
  return {
    billed,
    collected,
    outstanding: Math.max(billed - collected, 0),
    rate: wholePercent(collected, billed) ?? 0,
    unpaid,
    paymentCount: paidSums.count,
  }
}

export type InvoiceFilter = 'all' | 'unpaid' | 'paid'

export function filterInvoices<I extends InvoiceLike>(
  invoices: readonly I[],
  paidSums: InvoicePaid,
  filter: InvoiceFilter,
  search: string,
): I[] {
  const needle = search.trim().toLowerCase()
  return invoices.filter((invoice) => {
    const { balance } = invoiceStanding(invoice, paidSums)
    if (filter === 'unpaid' && !(balance > 0)) return false
    if (filter === 'paid' && !(balance <= 0)) return false
    const student = invoice.students
    const text = `${student?.first_name ?? ''} ${student?.last_name ?? ''} ${invoice.reference ?? ''}`
    return text.toLowerCase().includes(needle)
  })
}

/** The UTC calendar day of a timestamp, or empty. */
function utcDay(value: unknown): string {
  if (typeof value !== 'string' || value === '') return ''
  const time = Date.parse(value)
  return Number.isNaN(time) ? '' : new Date(time).toISOString().slice(0, 10)
}

/** A payment as the export writes it. */
export type ExportedPayment = PaymentLike &
  Pick<Row<'payments'>, 'receipt_number' | 'method'> & { students?: StudentEmbed | null }

export function paymentsCsv(header: readonly string[], payments: readonly ExportedPayment[]): string {
  return csvText(
    header,
    payments.map((payment) => [
      payment.receipt_number ?? '',
      studentName(payment.students, ''),
      payment.method ?? '',
      amountOf(payment.amount),
      utcDay(payment.paid_at),
    ]),
  )
}

// ---- The receipt ----

export interface ReceiptFigures {
  billed: number
  paidToDate: number
  balanceAfter: number
}

/**
 * What a receipt states: the ledger's billed total, and everything paid in the same ledger up
 * to this payment's time (this payment and any of the same time included).
 */
export function receiptFigures(
  payment: PaymentLike,
  billed: number,
  ledgerPayments: readonly PaymentLike[],
): ReceiptFigures {
  const time = paymentTime(payment)
  const paidToDate = sumPaid(ledgerPayments.filter((other) => paymentTime(other) <= time))
  return { billed, paidToDate, balanceAfter: billed - paidToDate }
}
