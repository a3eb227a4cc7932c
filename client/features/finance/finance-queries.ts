// Reads of the two ledgers, on either road through the table hooks.
import { useMemo } from 'react'
import { useQuery } from '@tanstack/react-query'
import { backendClient } from '../../core/backend/backend-client'
import { isDesktop } from '../../data/desktop'
import { embedLocal } from '../../data/embed-local'
import type { EmbedSpec } from '../../data/embed-local'
import { localGet, localQuery } from '../../data/local-store'
import type { DataRecord } from '../../data/mirror-query'
import { useTableQuery } from '../../data/table-hooks'
import { foldOutstanding, sortByPaymentTime, sumPaid, totalNet } from './fee-math'
import type { OutstandingRow } from './fee-math'
import { isInvoicePayment, receiptFigures } from './ledger-figures'
import type { ReceiptFigures } from './ledger-figures'
import { readStatus } from '../../ui/query-state'
import type { ReadStatus } from '../../ui/query-state'

const one = (key: string, table: EmbedSpec['table'], localKey: string, select?: string[]): EmbedSpec => ({
  key,
  table,
  cardinality: 'one',
  localKey,
  select,
})

/** Every term of the school, oldest first by creation. */
export function useTerms() {
  return useTableQuery('terms', { order: { column: 'created_at' } })
}

export function useFeeItems() {
  return useTableQuery('fee_items', {
    select: '*, classes(name)',
    order: { column: 'created_at' },
    embeds: [one('classes', 'classes', 'class_id', ['name'])],
  })
}

export interface StudentLedger {
  fees: DataRecord[]
  payments: DataRecord[]
  billed: number
  paid: number
  balance: number
  isLoading: boolean
}

/** One student's term ledger in one term; every total is 0 without a term. */
export function useStudentLedger(studentId: string, termId: string | null | undefined): StudentLedger {
  const enabled = Boolean(studentId && termId)
  const fees = useTableQuery('student_fees', {
    select: '*, fee_items(name, category)',
    eq: { student_id: studentId, term_id: termId },
    order: { column: 'created_at' },
    embeds: [one('fee_items', 'fee_items', 'fee_item_id', ['name', 'category'])],
    enabled,
  })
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

/** Per-student balances of a term, largest balance first. */
export function useOutstandingByTerm(termId: string | null | undefined): {
  rows: OutstandingRow[]
  isLoading: boolean
  read: ReadStatus
} {
  const enabled = Boolean(termId)
  const charges = useTableQuery('student_fees', {
    select: 'student_id, amount_due, discount_amount, students(first_name, last_name, grade_level)',
    eq: { term_id: termId },
    embeds: [one('students', 'students', 'student_id', ['first_name', 'last_name', 'grade_level'])],
    enabled,
  })
  const payments = useTableQuery('payments', { select: 'student_id, amount', eq: { term_id: termId }, enabled })
  const rows = useMemo(
    () => (enabled ? foldOutstanding(charges.data ?? [], payments.data ?? []) : []),
    [enabled, charges.data, payments.data],
  )
  return { rows, isLoading: enabled && (charges.isLoading || payments.isLoading), read: readStatus(charges, payments) }
}

export interface ReceiptSummary extends ReceiptFigures {
  payment: DataRecord
}

const RECEIPT_EMBEDS: EmbedSpec[] = [
  one('students', 'students', 'student_id', ['first_name', 'last_name', 'grade_level']),
  one('terms', 'terms', 'term_id', ['name']),
  one('invoices', 'invoices', 'invoice_id', ['reference', 'total']),
]
const RECEIPT_SELECT = '*, students(first_name, last_name, grade_level), terms(name), invoices(reference, total)'

async function rows(request: PromiseLike<{ data: unknown; error: { message: string } | null }>): Promise<DataRecord[]> {
  const { data, error } = await request
  if (error) throw new Error(error.message)
  return (data ?? []) as DataRecord[]
}

async function readPayment(paymentId: string): Promise<DataRecord | null> {
  if (isDesktop()) {
    const payment = await localGet('payments', paymentId)
    return payment ? ((await embedLocal([payment], RECEIPT_EMBEDS))[0] ?? null) : null
  }
  const { data, error } = await backendClient.from('payments').select(RECEIPT_SELECT).eq('id', paymentId).maybeSingle()
  if (error) throw new Error(error.message)
  return (data as DataRecord | null) ?? null
}

/** The payments of the receipt's own ledger: the same invoice, or the student's term payments. */
async function ledgerOf(payment: DataRecord): Promise<{ billed: number; payments: DataRecord[] }> {
  const studentId = String(payment.student_id)
  if (payment.invoice_id) {
    const invoiceId = String(payment.invoice_id)
    const invoice = payment.invoices as DataRecord | null
    const payments = isDesktop()
      ? await localQuery('payments', { eq: { invoice_id: invoiceId } })
      : await rows(
          backendClient.from('payments').select('amount, paid_at, created_at, invoice_id').eq('invoice_id', invoiceId),
        )
    return { billed: Number(invoice?.total ?? 0) || 0, payments }
  }
  const termId = payment.term_id ? String(payment.term_id) : null
  const eq = termId ? { student_id: studentId, term_id: termId } : { student_id: studentId }
  let charges: DataRecord[]
  let payments: DataRecord[]
  if (isDesktop()) {
    ;[charges, payments] = await Promise.all([localQuery('student_fees', { eq }), localQuery('payments', { eq })])
  } else {
    let chargeRead = backendClient
      .from('student_fees')
      .select('amount_due, discount_amount')
      .eq('student_id', studentId)
    let paymentRead = backendClient
      .from('payments')
      .select('amount, paid_at, created_at, invoice_id')
      .eq('student_id', studentId)
    if (termId) {
      chargeRead = chargeRead.eq('term_id', termId)
      paymentRead = paymentRead.eq('term_id', termId)
    }
    ;[charges, payments] = await Promise.all([rows(chargeRead), rows(paymentRead)])
  }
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

const STUDENT_NAMES = ['first_name', 'last_name']

export function useInvoices() {
  return useTableQuery('invoices', {
    select: '*, students(id, first_name, last_name)',
    order: { column: 'issued_at', ascending: false },
    embeds: [one('students', 'students', 'student_id', ['id', ...STUDENT_NAMES])],
  })
}

/** Every payment of the school, both ledgers, newest first. */
export function useAllPayments() {
  return useTableQuery('payments', {
    select: '*, students(first_name, last_name)',
    order: { column: 'paid_at', ascending: false },
    embeds: [one('students', 'students', 'student_id', STUDENT_NAMES)],
  })
}
